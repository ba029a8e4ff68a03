// Vertex mode: a left press picks the vertex under or nearest the pointer and
// drags it with the ends of its linedefs; a right press deletes every vertex
// whose mark holds the pointer, with its linedefs, or inserts a vertex there.
// "+" and minus do nothing here, and no property editor is shown.
#include <vector>

#include "editor/level/level_edit.h"
#include "editor/modes/mode_support.h"
#include "editor/modes/modes.h"
#include "editor/settings/shell_state.h"
#include "editor/view/button_bar.h"
#include "editor/view/map_draw.h"
#include "editor/view/pick.h"

namespace {

// highlightList: every linedef that starts or ends at v, in index order.
void collectLinesAt(int16_t v) {
    highlightList.clear();
    if (!level.linedefs) return;
    for (int16_t i = 0; i < level.linedefs->count(); ++i) {
        const Linedef& l = *level.linedefs->at(i);
        if (l.startVertex == v || l.endVertex == v) highlightList.push_back(i);
    }
}

// In the inverting mix: the vertex's mark and its lines vanish, or show again.
void toggleVertexAndLines(const FeedbackDC& dc, const Vertex& v) {
    invertMark(dc, v.x, v.y, vertexMarkHalf);
    dc.drawHighlightList();
}

void leftPress(Point16 pointer) {
    const int16_t v = pickVertex(pointer.x, pointer.y);
    if (v < 0) return;
    currentVertex = v;
    dragging = true;
    collectLinesAt(v);
}

// The vertex follows the pointer, snapped toward zero when the grid is on,
// and its lines follow it. A drag whose vertex is gone ends here.
void pointerMoved(HWND window, Point16 pointer) {
    if (!dragging) return;
    Vertex* v = vertexAt(currentVertex);
    if (!v) {
        dragging = false;
        return;
    }
    const FeedbackDC dc(window);
    dc.invertingMix();
    toggleVertexAndLines(dc, *v);
    const Point16 map = pixelToMap(pointer.x, pointer.y);
    v->x = snapToGrid(map.x);
    v->y = snapToGrid(map.y);
    toggleVertexAndLines(dc, *v);
}

// Vertex i and every linedef at it, from the highest index down: each
// deletion moves only the array's last linedef, which lies above every
// entry still to come.
void deleteVertexWithLines(const FeedbackDC& dc, int16_t i) {
    const Vertex v = *level.vertexes->at(i);
    currentVertex = i;
    collectLinesAt(i);
    const std::vector<int16_t> lines = highlightList;  // each removal updates highlightList
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        drawLinedef(dc, *line);
        removeLinedef(*line);
    }
    invertMark(dc, v.x, v.y, vertexMarkHalf);
    removeVertex(i);
}

// The linedefs in highlightList are gone, and with them perhaps the current
// linedef and its sides: the list empties, the drag ends, and the Linedef
// Editor reloads whatever is current now.
void afterDeletions() {
    highlightList.clear();
    dragging = false;
    if (!vertexAt(currentVertex)) currentVertex = -1;
    refreshEditor(linedefEditorWindow);
}

// Each vertex whose mark holds the pointer goes with its linedefs; the vertex
// moved into slot i is not tested again. Elsewhere a vertex is inserted at
// the pointer, never snapped.
void rightPress(HWND window, Point16 pointer) {
    if (!level.vertexes) return;
    const FeedbackDC dc(window);
    dc.invertingMix();
    bool found = false;
    for (int16_t i = 0; i < level.vertexes->count(); ++i) {
        const Vertex& v = *level.vertexes->at(i);
        if (!markContains(mapToPixel(v.x, v.y), vertexMarkHalf, pointer.x, pointer.y)) continue;
        deleteVertexWithLines(dc, i);
        found = true;
    }
    if (found) return afterDeletions();
    const Point16 map = pixelToMap(pointer.x, pointer.y);
    currentVertex = addVertex(map.x, map.y);
    if (const Vertex* added = vertexAt(currentVertex)) invertMark(dc, added->x, added->y, vertexMarkHalf);
}

}  // namespace

LRESULT vertexModeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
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
        default:
            return DefWindowProc(window, message, wParam, lParam);
    }
}
