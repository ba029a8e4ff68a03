// Thing mode: a left press picks the thing under or nearest the pointer and
// drags it; a right press deletes every thing whose mark holds the pointer,
// or places a new thing there; minus deletes the current thing. The Thing
// Editor is refreshed whenever currentThing changes.
#include "editor/level/level_edit.h"
#include "editor/modes/mode_support.h"
#include "editor/modes/modes.h"
#include "editor/settings/editor_messages.h"
#include "editor/settings/shell_state.h"
#include "editor/view/map_draw.h"
#include "editor/view/pick.h"

namespace {

void invertThing(HWND window, const Thing& thing) {
    const FeedbackDC dc(window);
    invertMark(dc, thing.x, thing.y, thingMarkHalf);
}

void leftPress(Point16 pointer) {
    const int16_t t = pickThing(pointer.x, pointer.y);
    if (t < 0) return;
    currentThing = t;
    refreshEditor(thingEditorWindow);
    dragging = true;
}

// The dragged thing follows the pointer, never snapped to the grid. A drag
// whose thing is gone (the last one deleted) ends here.
void pointerMoved(HWND window, Point16 pointer) {
    if (!dragging) return;
    Thing* thing = thingAt(currentThing);
    if (!thing) {
        dragging = false;
        return;
    }
    const FeedbackDC dc(window);
    invertMark(dc, thing->x, thing->y, thingMarkHalf);
    const Point16 map = pixelToMap(pointer.x, pointer.y);
    thing->x = map.x;
    thing->y = map.y;
    invertMark(dc, thing->x, thing->y, thingMarkHalf);
}

// Each thing whose mark holds the pointer is deleted through UM_DELETE, as
// the minus button deletes it. The count is read afresh for each index, and
// the thing that a deletion moved into slot i is not tested again.
void rightPress(HWND window, Point16 pointer) {
    if (!level.things) return;
    bool found = false;
    for (int16_t i = 0; level.things && i < level.things->count(); ++i) {
        const Thing& t = *level.things->at(i);
        if (!markContains(mapToPixel(t.x, t.y), thingMarkHalf, pointer.x, pointer.y)) continue;
        found = true;
        currentThing = i;
        SendMessage(window, UM_DELETE, 0, 0);
    }
    if (found) return;
    // A new thing copies the current one, or is a type 1 thing when none is.
    const Point16 map = pixelToMap(pointer.x, pointer.y);
    currentThing = addThing(currentThing, map.x, map.y);
    if (const Thing* added = thingAt(currentThing)) invertThing(window, *added);
    refreshEditor(thingEditorWindow);
}

// The current thing goes; the one below it becomes current, or the last one
// when thing 0 went. Deleting it also ends a drag, which would otherwise
// carry on with whichever thing became current.
void deleteCurrent(HWND window) {
    const Thing* thing = thingAt(currentThing);
    if (!thing) return;
    invertThing(window, *thing);
    deleteThing(currentThing);
    currentThing = static_cast<int16_t>(currentThing - 1);
    if (currentThing < 0) currentThing = static_cast<int16_t>(level.things->count() - 1);
    dragging = false;
    refreshEditor(thingEditorWindow);
}

}  // namespace

LRESULT thingModeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_LBUTTONDOWN:
            leftPress(pointerOf(lParam));
            return 0;
        case WM_MOUSEMOVE:
            pointerMoved(window, pointerOf(lParam));
            return 0;
        case WM_LBUTTONUP:
            dragging = false;
            return 0;
        case WM_RBUTTONDOWN:
            rightPress(window, pointerOf(lParam));
            return 0;
        case UM_DELETE:
            deleteCurrent(window);
            return 0;
        default:
            return DefWindowProc(window, message, wParam, lParam);
    }
}
