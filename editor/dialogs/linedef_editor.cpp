// LINEDEFPROC: the Linedef Editor, a modeless tool window that shows and
// edits the current linedef's special, its nine option bits and its tag,
// shows its type number and length, and publishes its two sides for the
// Sidedef Editor. It owns no data: every change goes into the record at once.
#include <cmath>

#include "editor/dialogs/dialog_fields.h"
#include "editor/dialogs/editors.h"
#include "editor/dialogs/type_table.h"
#include "editor/level/level.h"
#include "editor/settings/editor_messages.h"
#include "editor/settings/shell_state.h"
#include "editor/settings/window_position.h"
#include "editor/state/view_state.h"

namespace {

constexpr int typeList = 10;
constexpr FlagBoxes optionBoxes{11, 9};  // 0x0001 to 0x0100
constexpr int tagField = 20;
constexpr int sidesButton = 21;
constexpr int typeNumberDisplay = 22;
constexpr int lengthDisplay = 23;

Linedef* currentLinedefRecord() { return level.linedefs ? level.linedefs->at(currentLinedef) : nullptr; }

const Vertex* vertexAt(int16_t index) { return level.vertexes ? level.vertexes->at(index) : nullptr; }

void showLength(HWND dialog, const Linedef& line) {
    const long long length = linedefLength(vertexAt(line.startVertex), vertexAt(line.endVertex));
    if (length < 0) {
        SetDlgItemText(dialog, lengthDisplay, "");
        return;
    }
    SetDlgItemText(dialog, lengthDisplay, std::to_string(length).c_str());
}

void refreshLinedef(HWND dialog) {
    const Linedef* line = currentLinedefRecord();
    if (!line) return;
    selectTypeByNumber(dialog, typeList, line->special);
    showFlags(dialog, optionBoxes, line->flags);
    // The field reports the change, and the record reads back what it shows.
    showNumber(dialog, tagField, line->tag);
    showNumber(dialog, typeNumberDisplay, line->special);
    showLength(dialog, *line);
    currentRightSidedef = line->rightSidedef;
    currentLeftSidedef = line->leftSidedef;
    SendMessage(sidedefEditorWindow, UM_REFRESH, 0, 0);
}

// The two buttons act in any state; the fields only on a current linedef.
void linedefCommand(HWND dialog, int id, UINT notification) {
    if (id == IDOK) {
        ShowWindow(dialog, SW_HIDE);
        return;
    }
    if (id == sidesButton) {
        ShowWindow(sidedefEditorWindow, SW_SHOW);
        SetActiveWindow(sidedefEditorWindow);
        return;
    }
    Linedef* line = currentLinedefRecord();
    if (!line) return;
    if (id == typeList) {
        if (notification != CBN_SELCHANGE) return;
        if (const std::optional<int16_t> special = selectedTypeNumber(dialog, typeList)) line->special = *special;
        return;
    }
    if (optionBoxes.holds(id)) {
        line->flags = flipFlag(optionBoxes, id, line->flags);
        return;
    }
    if (id == tagField && notification == EN_CHANGE) line->tag = fieldNumber(dialog, tagField);
}

}  // namespace

long long linedefLength(const Vertex* start, const Vertex* end) {
    if (!start || !end) return -1;
    const long long dx = static_cast<long long>(end->x) - start->x;
    const long long dy = static_cast<long long>(end->y) - start->y;
    return std::llround(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}

BOOL LINEDEFPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            loadTypeTable(dialog, typeList, lineTypesHeader);
            restoreWindowPosition(dialog, linedefEditorPositionKeys);
            return TRUE;
        case UM_REFRESH:
            refreshLinedef(dialog);
            return TRUE;
        case WM_COMMAND:
            linedefCommand(dialog, commandId(wParam), commandNotification(wParam));
            return TRUE;
        case WM_DESTROY:
            saveWindowPosition(dialog, linedefEditorPositionKeys);
            return TRUE;
    }
    return FALSE;
}
