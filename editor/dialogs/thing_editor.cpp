// THINGPROC: the Thing Editor, a modeless tool window that shows and edits
// the current thing's type, its five option bits and its angle. It owns no
// data: every change goes into the record at once.
#include "editor/dialogs/dialog_fields.h"
#include "editor/dialogs/editors.h"
#include "editor/dialogs/type_table.h"
#include "editor/level/level.h"
#include "editor/settings/editor_messages.h"
#include "editor/settings/window_position.h"
#include "editor/state/view_state.h"

namespace {

constexpr int typeList = 10;
constexpr FlagBoxes optionBoxes{11, 5};  // 0x0001 to 0x0010
constexpr int angleDisplay = 16;

// The compass: 0 on the left, 90 at the top, 180 on the right.
struct CompassButton {
    int id;
    int16_t angle;
};
constexpr CompassButton compass[] = {{208, 45},  {202, 90},  {209, 135}, {204, 0},
                                     {205, 180}, {211, 315}, {203, 270}, {210, 225}};

Thing* currentThingRecord() { return level.things ? level.things->at(currentThing) : nullptr; }

void refreshThing(HWND dialog) {
    const Thing* thing = currentThingRecord();
    if (!thing) return;
    selectTypeByNumber(dialog, typeList, thing->type);
    showFlags(dialog, optionBoxes, thing->flags);
    showNumber(dialog, angleDisplay, thing->angle);
}

void thingCommand(HWND dialog, int id, UINT notification) {
    Thing* thing = currentThingRecord();
    if (!thing) return;
    if (id == typeList) {
        if (notification != CBN_SELCHANGE) return;
        if (const std::optional<int16_t> type = selectedTypeNumber(dialog, typeList)) thing->type = *type;
        return;
    }
    if (optionBoxes.holds(id)) {
        thing->flags = flipFlag(optionBoxes, id, thing->flags);
        return;
    }
    for (const CompassButton& button : compass) {
        if (button.id != id) continue;
        thing->angle = button.angle;
        showNumber(dialog, angleDisplay, thing->angle);
    }
}

}  // namespace

BOOL THINGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            loadTypeTable(dialog, typeList, thingTypesHeader);
            restoreWindowPosition(dialog, thingEditorPositionKeys);
            return TRUE;
        case UM_REFRESH:
            refreshThing(dialog);
            return TRUE;
        case WM_COMMAND:
            thingCommand(dialog, commandId(wParam), commandNotification(wParam));
            return TRUE;
        case WM_DESTROY:
            saveWindowPosition(dialog, thingEditorPositionKeys);
            return TRUE;
    }
    return FALSE;
}
