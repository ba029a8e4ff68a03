/*
 * Resolves indexes to records or nullptr, draws feedback between paints, and deletes records while
 * keeping held indexes on the records they named. A deletion moves the array's last record into
 * the gap, so the last index is noted before the count drops, and the held indexes are then passed
 * through followRemoval. Removing a linedef ends by republishing the current line's sides, which
 * needs currentLinedef already corrected.
 */
#include "editor/modes/mode_support.h"

#include <vector>

#include "editor/level/level_edit.h"
#include "editor/settings/editor_messages.h"
#include "editor/settings/shell_state.h"
#include "editor/view/map_draw.h"

Point16 pointerOf(LPARAM lParam) {
    const auto bits = static_cast<uint32_t>(lParam);
    // The casts keep the sign: a low word of 0xFFFF gives x = -1, not 65535.
    return {static_cast<int16_t>(bits & 0xFFFF), static_cast<int16_t>(bits >> 16)};
}

namespace {

template <class A>
auto recordAt(A* array, int16_t i) -> decltype(array->at(i)) {
    return array ? array->at(i) : nullptr;
}

// The index that `index` becomes when record `removed` is deleted and the
// array's last record (`last`) moves into its slot.
int16_t followRemoval(int16_t index, int16_t removed, int16_t last) {
    // Tested first because nothing moves when the last record itself goes. With removed 3 and last
    // 9, 3 becomes -1, 9 becomes 3 and 5 stays.
    if (index == removed) return -1;
    if (index == last) return removed;
    return index;
}

}  // namespace

Thing* thingAt(int16_t i) { return recordAt(level.things, i); }
Vertex* vertexAt(int16_t i) { return recordAt(level.vertexes, i); }
Linedef* linedefAt(int16_t i) { return recordAt(level.linedefs, i); }
Sidedef* sidedefAt(int16_t i) { return recordAt(level.sidedefs, i); }
Sector* sectorAt(int16_t i) { return recordAt(level.sectors, i); }

FeedbackDC::FeedbackDC(HWND window) : window_(window), dc_(GetDC(window)) {}

FeedbackDC::~FeedbackDC() {
    SelectObject(dc_, GetStockObject(BLACK_PEN));
    ReleaseDC(window_, dc_);
}

void FeedbackDC::invertingMix() const {
    SelectObject(dc_, GetStockObject(BLACK_PEN));
    // This mix yields NOT (pen OR screen); black contributes no bits, so drawing a line twice
    // restores the screen.
    SetROP2(dc_, R2_NOTMERGEPEN);
}

void FeedbackDC::copyMix(HPEN pen) const {
    SelectObject(dc_, pen);
    SetROP2(dc_, R2_COPYPEN);
}

void FeedbackDC::drawHighlightList() const {
    for (int16_t line : highlightList) drawLinedef(dc_, line);
}

void refreshEditor(HWND editor) {
    if (editor) SendMessage(editor, UM_REFRESH, 0, 0);
}

void removeLinedef(int16_t L) {
    if (!linedefAt(L)) return;
    const auto last = static_cast<int16_t>(level.linedefs->count() - 1);
    deleteLinedef(L);
    currentLinedef = followRemoval(currentLinedef, L, last);
    rememberedLinedef = followRemoval(rememberedLinedef, L, last);
    // Must precede the renumbering, after which the moved linedef is also called L and would be
    // erased too.
    std::erase(highlightList, L);
    for (int16_t& line : highlightList) line = followRemoval(line, L, last);
    republishSides();
}

void republishSides() {
    const Linedef* current = linedefAt(currentLinedef);
    currentRightSidedef = current ? current->rightSidedef : int16_t{-1};
    currentLeftSidedef = current ? current->leftSidedef : int16_t{-1};
    refreshEditor(sidedefEditorWindow);
}

void removeVertex(int16_t v) {
    if (!vertexAt(v)) return;
    const auto last = static_cast<int16_t>(level.vertexes->count() - 1);
    deleteVertex(v);
    previousPick = followRemoval(previousPick, v, last);
    lastPick = followRemoval(lastPick, v, last);
}
