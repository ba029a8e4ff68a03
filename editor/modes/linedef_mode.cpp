// Linedef mode: a left press selects the linedef whose midpoint is nearest
// the pointer and shows it in red; "+" begins a line chain, in which each
// press picks a vertex and joins it to the one before; a right press ends
// the chain; minus deletes the current linedef; a double click shows the
// Linedef Editor, which is refreshed whenever currentLinedef changes.
#include "editor/level/level_edit.h"
#include "editor/modes/mode_support.h"
#include "editor/modes/modes.h"
#include "editor/settings/editor_messages.h"
#include "editor/settings/shell_state.h"
#include "editor/view/map_draw.h"
#include "editor/view/pick.h"

namespace {

// Draws linedef L, when it is one, in the copy mix with `pen`.
void drawWith(HWND window, HPEN pen, int16_t L) {
    if (!linedefAt(L)) return;
    const FeedbackDC dc(window);
    dc.copyMix(pen);
    drawLinedef(dc, L);
}

void pickPress(HWND window, Point16 pointer) {
    const int16_t L = pickLinedef(pointer.x, pointer.y);
    if (L < 0) return;
    drawWith(window, normalPen, currentLinedef);
    currentLinedef = L;
    drawWith(window, highlightPen, currentLinedef);
    refreshEditor(linedefEditorWindow);
}

// A "+" during a chain starts again from the next vertex picked; the chain's
// lines still count from where it first began.
void beginChain(HWND window) {
    if (!drawingLines) chainFirstLinedef = level.linedefs ? level.linedefs->count() : int16_t{0};
    drawingLines = true;
    rememberedLinedef = currentLinedef;
    previousPick = lastPick = -1;
    drawWith(window, normalPen, currentLinedef);
}

// The first pick of a chain only records its vertex; each later one adds a
// linedef from the vertex before, unless the two are joined already.
void chainPress(HWND window, Point16 pointer) {
    if (!level.linedefs) return;
    previousPick = lastPick;
    lastPick = pickVertex(pointer.x, pointer.y);
    if (previousPick < 0 || lastPick < 0) return;
    currentLinedef = addLinedef(previousPick, lastPick);
    drawWith(window, highlightPen, currentLinedef);
    refreshEditor(linedefEditorWindow);
}

// The chain's own lines go back to the normal colour, except the current
// one, which stays red (drawn again last, where the others cross it).
void endChain(HWND window) {
    if (chainFirstLinedef >= 0 && level.linedefs) {
        const FeedbackDC dc(window);
        dc.copyMix(normalPen);
        for (int16_t i = chainFirstLinedef; i < level.linedefs->count(); ++i)
            if (i != currentLinedef) drawLinedef(dc, i);
        drawWith(window, highlightPen, currentLinedef);
    }
    drawingLines = false;
    rememberedLinedef = -1;
    chainFirstLinedef = -1;
}

// The current linedef and its sidedefs go (its vertexes stay); the one below
// it becomes current, or the last one when linedef 0 went.
void deleteCurrent(HWND window) {
    const int16_t L = currentLinedef;
    if (!linedefAt(L)) return;
    drawWith(window, erasePen, L);
    removeLinedef(L);
    currentLinedef = static_cast<int16_t>(L - 1);
    if (currentLinedef < 0) currentLinedef = static_cast<int16_t>(level.linedefs->count() - 1);
    drawWith(window, highlightPen, currentLinedef);
    refreshEditor(linedefEditorWindow);
}

}  // namespace

LRESULT linedefModeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_LBUTTONDOWN:
            if (drawingLines)
                chainPress(window, pointerOf(lParam));
            else
                pickPress(window, pointerOf(lParam));
            return 0;
        case WM_LBUTTONDBLCLK:
            ShowWindow(linedefEditorWindow, SW_SHOW);
            return 0;
        case WM_RBUTTONDOWN:
            endChain(window);
            return 0;
        case UM_ADD:
            beginChain(window);
            return 0;
        case UM_DELETE:
            deleteCurrent(window);
            return 0;
        default:
            return DefWindowProc(window, message, wParam, lParam);
    }
}
