// SIDEDEFPROC: the Sidedef Editor, a modeless tool window that shows and
// edits the two sides the Linedef Editor published: offsets and the three
// texture names of each, names set from one list of the game's textures.
// It owns no data: every change goes into the records at once.
#include "base/byte_order.h"
#include "editor/dialogs/dialog_fields.h"
#include "editor/dialogs/editors.h"
#include "editor/level/level.h"
#include "editor/settings/editor_messages.h"
#include "editor/settings/shell_state.h"
#include "editor/settings/window_position.h"
#include "editor/state/view_state.h"
#include "platform/kernel/kernel.h"
#include "wad/lump_name.h"

namespace {

constexpr int textureList = 10;

// The controls of one half, from its X field: X, Y, then per row (above,
// wall, below) the name label, "C" and "S", then the sector display.
struct SideHalf {
    int firstId;  // 11 left, 23 right
    bool left;
    int xField() const { return firstId; }
    int yField() const { return firstId + 1; }
    int nameLabel(int row) const { return firstId + 2 + 3 * row; }
    int clearButton(int row) const { return firstId + 3 + 3 * row; }
    int setButton(int row) const { return firstId + 4 + 3 * row; }
    int sectorDisplay() const { return firstId + 11; }
    bool holds(int id) const { return id >= firstId && id <= sectorDisplay(); }
};
constexpr SideHalf halves[] = {{11, true}, {23, false}};

using NameField = char (Sidedef::*)[8];
constexpr NameField rowNames[] = {&Sidedef::upperTexture, &Sidedef::middleTexture, &Sidedef::lowerTexture};

// The half's sidedef, or none: no current linedef, a published index
// outside the array (stale after deletions, or -1), or the left half of a
// linedef without a left side.
Sidedef* sideOf(const SideHalf& half) {
    const Linedef* line = level.linedefs ? level.linedefs->at(currentLinedef) : nullptr;
    if (!line || !level.sidedefs) return nullptr;
    if (half.left && line->leftSidedef < 0) return nullptr;
    return level.sidedefs->at(half.left ? currentLeftSidedef : currentRightSidedef);
}

void enableHalf(HWND dialog, const SideHalf& half, bool enable) {
    for (const int id : {half.xField(), half.yField(), half.sectorDisplay()})
        EnableWindow(GetDlgItem(dialog, id), enable);
    for (int row = 0; row < 3; ++row) {
        EnableWindow(GetDlgItem(dialog, half.clearButton(row)), enable);
        EnableWindow(GetDlgItem(dialog, half.setButton(row)), enable);
    }
}

void showHalf(HWND dialog, const SideHalf& half) {
    const Sidedef* side = sideOf(half);
    enableHalf(dialog, half, side != nullptr);
    if (!side) {
        for (const int id : {half.xField(), half.yField(), half.sectorDisplay()}) SetDlgItemText(dialog, id, "");
        for (int row = 0; row < 3; ++row) SetDlgItemText(dialog, half.nameLabel(row), "");
        return;
    }
    // The fields report the change, and the record reads back what they show.
    const Sidedef shown = *side;
    showNumber(dialog, half.xField(), shown.xOffset);
    showNumber(dialog, half.yField(), shown.yOffset);
    showNumber(dialog, half.sectorDisplay(), shown.sector);
    for (int row = 0; row < 3; ++row)
        SetDlgItemText(dialog, half.nameLabel(row), lumpNameString(shown.*rowNames[row]).c_str());
}

void refreshSides(HWND dialog) {
    if (!level.sidedefs || level.sidedefs->count() == 0) return;
    for (const SideHalf& half : halves) showHalf(dialog, half);
}

void setName(HWND dialog, const SideHalf& half, int row, Sidedef& side, const std::string& name) {
    setLumpName(side.*rowNames[row], name.c_str());
    SetDlgItemText(dialog, half.nameLabel(row), lumpNameString(side.*rowNames[row]).c_str());
}

void halfCommand(HWND dialog, const SideHalf& half, int id, UINT notification) {
    Sidedef* side = sideOf(half);
    if (!side) return;
    if (id == half.xField() || id == half.yField()) {
        if (notification != EN_CHANGE) return;
        (id == half.xField() ? side->xOffset : side->yOffset) = fieldNumber(dialog, id);
        return;
    }
    for (int row = 0; row < 3; ++row) {
        if (id == half.clearButton(row)) setName(dialog, half, row, *side, "-");
        if (id != half.setButton(row)) continue;
        // Without a selected texture there is no name to set.
        const std::string name = selectedListText(dialog, textureList);
        if (!name.empty()) setName(dialog, half, row, *side, name);
    }
}

void sidesCommand(HWND dialog, int id, UINT notification) {
    if (id == IDOK) {
        ShowWindow(dialog, SW_HIDE);
        return;
    }
    for (const SideHalf& half : halves)
        if (half.holds(id)) halfCommand(dialog, half, id, notification);
}

void addTextureNamesOfLump(HWND dialog, HFILE file, const LumpEntry& entry) {
    if (entry.size <= 0) return;
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(entry.size));
    if (!block) return;
    if (auto* bytes = static_cast<uint8_t*>(GlobalLock(block))) {
        UINT got = 0;
        if (_llseek(file, entry.offset, 0) == entry.offset) got = _lread(file, bytes, static_cast<UINT>(entry.size));
        if (got == static_cast<UINT>(HFILE_ERROR)) got = 0;
        for (const std::string& name : textureNamesOfLump(bytes, got))
            SendDlgItemMessage(dialog, textureList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        GlobalUnlock(block);
    }
    GlobalFree(block);
}

}  // namespace

std::vector<std::string> textureNamesOfLump(const uint8_t* bytes, size_t size) {
    std::vector<std::string> names;
    if (size < 4) return names;
    const int32_t count = readInt32(bytes);
    // The offsets stop where the lump does, whatever the count says; a name
    // that does not lie whole inside the lump is left out.
    for (int32_t i = 0; i < count && 4 + 4 * static_cast<size_t>(i) + 4 <= size; ++i) {
        const int32_t offset = readInt32(bytes + 4 + 4 * static_cast<size_t>(i));
        if (offset < 0 || static_cast<size_t>(offset) + lumpNameLength > size) continue;
        names.push_back(lumpNameString(reinterpret_cast<const char*>(bytes) + offset));
    }
    return names;
}

void loadTextureNames(HWND dialog) {
    const HFILE file = _lopen(gameWadPath.c_str(), OF_READ);
    if (file != HFILE_ERROR) {
        for (const LumpEntry& entry : level.directory)
            if (lumpNameHasPrefix(entry.name, "TEXTURE", 7)) addTextureNamesOfLump(dialog, file, entry);
        _lclose(file);
    }
    if (SendDlgItemMessage(dialog, textureList, CB_GETCOUNT, 0, 0) > 0)
        SendDlgItemMessage(dialog, textureList, CB_SETCURSEL, 0, 0);
}

BOOL SIDEDEFPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            loadTextureNames(dialog);
            restoreWindowPosition(dialog, sidedefEditorPositionKeys);
            return TRUE;
        case UM_REFRESH:
            refreshSides(dialog);
            return TRUE;
        case WM_COMMAND:
            sidesCommand(dialog, commandId(wParam), commandNotification(wParam));
            return TRUE;
        case WM_DESTROY:
            saveWindowPosition(dialog, sidedefEditorPositionKeys);
            return TRUE;
    }
    return FALSE;
}
