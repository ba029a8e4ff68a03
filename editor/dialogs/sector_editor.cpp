// SECTORPROC: the Sector Editor, a modeless tool window that shows and edits
// all seven fields of the current sector, with its two flats chosen from the
// game's flats and shown as 64 x 64 previews. It owns no data beyond the
// sizes of the flat lumps: every change goes into the record at once.
#include <algorithm>
#include <optional>

#include "editor/dialogs/dialog_fields.h"
#include "editor/dialogs/editors.h"
#include "editor/dialogs/type_table.h"
#include "editor/level/level.h"
#include "editor/settings/editor_messages.h"
#include "editor/settings/shell_state.h"
#include "editor/settings/window_position.h"
#include "editor/state/view_state.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "wad/lump_name.h"

std::vector<LumpEntry> flatLumps;

void resetEditorsState() { flatLumps.clear(); }

namespace {

constexpr int floorHeightField = 10;
constexpr int ceilingHeightField = 11;
constexpr int brightnessField = 12;
constexpr int triggerField = 13;
constexpr int floorList = 14;
constexpr int ceilingList = 15;
constexpr int typeList = 16;
constexpr int floorFrame = 400;
constexpr int ceilingFrame = 401;

struct NumberField {
    int id;
    int16_t Sector::*field;
};
constexpr NumberField numberFields[] = {{floorHeightField, &Sector::floorHeight},
                                        {ceilingHeightField, &Sector::ceilingHeight},
                                        {brightnessField, &Sector::lightLevel},
                                        {triggerField, &Sector::tag}};

Sector* currentSectorRecord() { return level.sectors ? level.sectors->at(currentSector) : nullptr; }

void addFlatName(HWND dialog, int listId, const LumpEntry& entry) {
    const std::string name = lumpNameString(entry.name);
    const LRESULT at = SendDlgItemMessage(dialog, listId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    if (at >= 0)
        SendDlgItemMessage(dialog, listId, CB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(entry.offset));
}

// Selects the first entry that begins with the flat's name (case ignored),
// from the second entry round to the first. An empty name, which every
// entry begins with, and a name no entry begins with select nothing.
void selectFlat(HWND dialog, int listId, const char* flat) {
    const std::string name = lumpNameString(flat);
    LRESULT found = -1;
    if (!name.empty())
        found = SendDlgItemMessage(dialog, listId, CB_SELECTSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    if (found < 0) SendDlgItemMessage(dialog, listId, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

// The flat's 4096 bytes: what its lump holds, zeros for the rest (a short
// lump, or one that runs past the end of the file). One seek, one read.
void readFlat(HFILE file, const LumpEntry& lump, uint8_t* pixels) {
    std::fill(pixels, pixels + flatBytes, uint8_t{0});
    const LONG want = std::clamp<LONG>(lump.size, 0, flatBytes);
    if (want == 0 || _llseek(file, lump.offset, 0) != lump.offset) return;
    _lread(file, pixels, static_cast<UINT>(want));
}

// The lump at the selected entry's file position; none without a selection.
std::optional<LumpEntry> selectedFlat(HWND dialog, int listId) {
    const LRESULT selected = SendDlgItemMessage(dialog, listId, CB_GETCURSEL, 0, 0);
    if (selected < 0) return std::nullopt;
    const auto offset =
        static_cast<int32_t>(SendDlgItemMessage(dialog, listId, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0));
    for (const LumpEntry& lump : flatLumps)
        if (lump.offset == offset) return lump;
    return std::nullopt;
}

void drawPreview(HWND dialog, HFILE file, HDC memory, HBITMAP bitmap, int listId, int frameId) {
    const HWND frame = GetDlgItem(dialog, frameId);
    const HDC frameDC = GetDC(frame);
    if (!frameDC) return;
    if (const std::optional<LumpEntry> flat = selectedFlat(dialog, listId)) {
        uint8_t pixels[flatBytes];
        readFlat(file, *flat, pixels);
        SetBitmapBits(bitmap, flatBytes, pixels);
        BitBlt(frameDC, previewLeft, previewTop, flatSide, flatSide, memory, 0, 0, SRCCOPY);
    } else {
        const RECT area{previewLeft, previewTop, previewLeft + flatSide, previewTop + flatSide};
        FillRect(frameDC, &area, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    }
    ReleaseDC(frame, frameDC);
}

// A paint of the window: the frames paint their bevels over anything drawn
// in them, so they are brought up to date first and the previews drawn
// again on top (the window is shown first after a refresh while hidden).
void paintSectorEditor(HWND dialog) {
    PAINTSTRUCT paint;
    BeginPaint(dialog, &paint);
    EndPaint(dialog, &paint);
    UpdateWindow(GetDlgItem(dialog, ceilingFrame));
    UpdateWindow(GetDlgItem(dialog, floorFrame));
    drawFlatPreviews(dialog);
}

void refreshSector(HWND dialog) {
    if (const Sector* sector = currentSectorRecord()) {
        selectTypeByNumber(dialog, typeList, sector->special);
        // Each field reports the change, and the record reads back what it shows.
        const Sector shown = *sector;
        for (const NumberField& number : numberFields) showNumber(dialog, number.id, shown.*number.field);
        selectFlat(dialog, floorList, shown.floorFlat);
        selectFlat(dialog, ceilingList, shown.ceilingFlat);
    }
    drawFlatPreviews(dialog);
}

void sectorCommand(HWND dialog, int id, UINT notification) {
    Sector* sector = currentSectorRecord();
    if (!sector) return;
    for (const NumberField& number : numberFields)
        if (id == number.id && notification == EN_CHANGE) sector->*number.field = fieldNumber(dialog, id);
    if (notification != CBN_SELCHANGE) return;
    if (id == floorList || id == ceilingList) {
        const std::string name = selectedListText(dialog, id);
        if (name.empty()) return;
        setLumpName(id == floorList ? sector->floorFlat : sector->ceilingFlat, name.c_str());
        drawFlatPreviews(dialog);
    }
    if (id == typeList)
        if (const std::optional<int16_t> special = selectedTypeNumber(dialog, typeList)) sector->special = *special;
}

}  // namespace

void loadFlatNames(HWND dialog) {
    flatLumps.clear();
    bool inFlats = false;
    for (const LumpEntry& entry : level.directory) {
        if (lumpNameHasPrefix(entry.name, "F_END", 5)) inFlats = false;
        const bool subMarker = lumpNameHasPrefix(entry.name, "F1", 2) || lumpNameHasPrefix(entry.name, "F2", 2) ||
                               lumpNameHasPrefix(entry.name, "F3", 2);
        if (inFlats && !subMarker) {
            addFlatName(dialog, floorList, entry);
            addFlatName(dialog, ceilingList, entry);
            flatLumps.push_back(entry);
        }
        if (lumpNameHasPrefix(entry.name, "F_START", 7)) inFlats = true;
    }
}

void drawFlatPreviews(HWND dialog) {
    const HDC memory = CreateCompatibleDC(mainDC);
    const HBITMAP bitmap = CreateCompatibleBitmap(mainDC, flatSide, flatSide);
    if (memory && bitmap) {
        const HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
        const HPALETTE oldPalette = gamePalette ? SelectPalette(memory, gamePalette, FALSE) : nullptr;
        if (gamePalette) RealizePalette(memory);
        const HFILE file = _lopen(gameWadPath.c_str(), OF_READ);
        if (file != HFILE_ERROR) {
            drawPreview(dialog, file, memory, bitmap, ceilingList, ceilingFrame);
            drawPreview(dialog, file, memory, bitmap, floorList, floorFrame);
            _lclose(file);
        }
        if (gamePalette) SelectPalette(memory, oldPalette, FALSE);
        SelectObject(memory, oldBitmap);
    }
    if (bitmap) DeleteObject(bitmap);
    if (memory) DeleteDC(memory);
}

BOOL SECTORPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            loadTypeTable(dialog, typeList, sectorTypesHeader);
            loadFlatNames(dialog);
            if (SendDlgItemMessage(dialog, typeList, CB_GETCOUNT, 0, 0) > 0)
                SendDlgItemMessage(dialog, typeList, CB_SETCURSEL, 0, 0);
            restoreWindowPosition(dialog, sectorEditorPositionKeys);
            return TRUE;
        case UM_REFRESH:
            refreshSector(dialog);
            return TRUE;
        case WM_PAINT:
            paintSectorEditor(dialog);
            return TRUE;
        case WM_COMMAND:
            sectorCommand(dialog, commandId(wParam), commandNotification(wParam));
            return TRUE;
        case WM_DESTROY:
            saveWindowPosition(dialog, sectorEditorPositionKeys);
            return TRUE;
    }
    return FALSE;
}
