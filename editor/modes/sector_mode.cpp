// Sector mode: a left press picks the linedef whose midpoint is nearest the
// pointer and selects the sector on its right side (pressing the same line
// again, the one behind it), showing the sector's lines in red; "+" makes a
// sector and begins a trace, in which each pair of vertexes picked gives the
// new sector the sides of the linedefs between them; a right press ends the
// trace; minus deletes the current sector. The Sector Editor is refreshed
// whenever currentSector changes, the Linedef Editor whenever
// currentLinedef does.
#include "editor/level/level_edit.h"
#include "editor/modes/mode_support.h"
#include "editor/modes/modes.h"
#include "editor/settings/editor_messages.h"
#include "editor/settings/shell_state.h"
#include "editor/view/map_draw.h"
#include "editor/view/pick.h"

namespace {

// The sector that sidedef s faces, or -1 when s is no sidedef or faces no
// sector of the level.
int16_t sectorOfSide(int16_t s) {
    const Sidedef* side = sidedefAt(s);
    return side && sectorAt(side->sector) ? side->sector : int16_t{-1};
}

// highlightList: every side of the current sector, linedef by linedef; a
// linedef with both sides in the sector is listed twice.
void collectSectorLines() {
    highlightList.clear();
    if (!level.linedefs) return;
    for (int16_t i = 0; i < level.linedefs->count(); ++i) {
        const Linedef& l = *level.linedefs->at(i);
        if (sectorOfSide(l.rightSidedef) == currentSector) highlightList.push_back(i);
        if (sectorOfSide(l.leftSidedef) == currentSector) highlightList.push_back(i);
    }
}

void drawHighlightListWith(const FeedbackDC& dc, HPEN pen) {
    dc.copyMix(pen);
    dc.drawHighlightList();
}

// The first press on a line takes its right side; pressing the same line
// again switches to the left side when it has one, and back.
bool nextSideIsRight(int16_t L, const Linedef& line) {
    if (L != rememberedLinedef) return true;
    if (sectorSideRight) return !sidedefAt(line.leftSidedef);
    return true;
}

void pickPress(HWND window, Point16 pointer) {
    const int16_t L = pickLinedef(pointer.x, pointer.y);
    if (L < 0) return;
    const Linedef line = *level.linedefs->at(L);
    currentLinedef = L;
    refreshEditor(linedefEditorWindow);
    sectorSideRight = nextSideIsRight(L, line);
    currentSector = sectorOfSide(sectorSideRight ? line.rightSidedef : line.leftSidedef);
    refreshEditor(sectorEditorWindow);
    const FeedbackDC dc(window);
    if (highlightShown) drawHighlightListWith(dc, normalPen);
    rememberedLinedef = L;
    if (currentSector < 0) return;
    highlightShown = true;
    collectSectorLines();
    drawHighlightListWith(dc, highlightPen);
}

// Without a SECTORS lump no sector can be made, and no trace begins.
void beginTrace(HWND window) {
    const int16_t made = addSector();
    if (made < 0) return;
    if (sectorAt(currentSector)) drawHighlightListWith(FeedbackDC(window), normalPen);
    currentSector = made;
    tracingSector = true;
    previousPick = lastPick = -1;
    refreshEditor(sectorEditorWindow);
}

// The side `side` of a traced linedef faces the current sector; a missing
// side is made first.
void giveSide(int16_t& side) {
    if (!sidedefAt(side)) {
        const int16_t made = addSidedef();
        if (made < 0) return;
        side = made;
    }
    sidedefAt(side)->sector = currentSector;
}

// Every linedef from the previous vertex to this one gives its right side to
// the sector, every linedef the other way its left side: a clockwise trace
// gives the sector every side that faces into it.
void tracePress(HWND window, Point16 pointer) {
    if (!level.linedefs) return;
    previousPick = lastPick;
    lastPick = pickVertex(pointer.x, pointer.y);
    if (previousPick < 0 || lastPick < 0 || !sectorAt(currentSector)) return;
    const int16_t lineBefore = currentLinedef;
    const FeedbackDC dc(window);
    dc.copyMix(highlightPen);
    for (int16_t i = 0; i < level.linedefs->count(); ++i) {
        Linedef& l = *level.linedefs->at(i);
        const bool forward = l.startVertex == previousPick && l.endVertex == lastPick;
        const bool backward = l.startVertex == lastPick && l.endVertex == previousPick;
        if (!forward && !backward) continue;
        currentLinedef = i;
        drawLinedef(dc, i);
        if (forward) giveSide(l.rightSidedef);
        if (backward) giveSide(l.leftSidedef);
    }
    if (currentLinedef != lineBefore) refreshEditor(linedefEditorWindow);
}

// The lines traced are red already; they now make the current sector's list.
void endTrace() {
    tracingSector = false;
    if (!sectorAt(currentSector)) return;
    highlightShown = true;
    collectSectorLines();
}

// Right sides that faced the sector keep their sidedef without a sector,
// left sides that faced it are deleted; the sector below becomes current, or
// the last one when sector 0 went.
void deleteCurrent(HWND window) {
    const int16_t c = currentSector;
    if (!sectorAt(c)) return;
    const FeedbackDC dc(window);
    drawHighlightListWith(dc, normalPen);
    deleteSector(c);
    highlightList.clear();
    currentSector = static_cast<int16_t>(c - 1);
    if (currentSector < 0) currentSector = static_cast<int16_t>(level.sectors->count() - 1);
    currentLinedef = -1;
    rememberedLinedef = -1;
    republishSides();
    if (currentSector >= 0) {
        collectSectorLines();
        drawHighlightListWith(dc, highlightPen);
    }
    refreshEditor(sectorEditorWindow);
    refreshEditor(linedefEditorWindow);
}

}  // namespace

LRESULT sectorModeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_LBUTTONDOWN:
            if (tracingSector)
                tracePress(window, pointerOf(lParam));
            else
                pickPress(window, pointerOf(lParam));
            return 0;
        case WM_RBUTTONDOWN:
            endTrace();
            return 0;
        case UM_ADD:
            beginTrace(window);
            return 0;
        case UM_DELETE:
            deleteCurrent(window);
            return 0;
        default:
            return DefWindowProc(window, message, wParam, lParam);
    }
}
