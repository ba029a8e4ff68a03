// What the four editing modes share: the pointer of a mouse message, the
// rule that an index outside its array is none, the main window's drawing
// context for the feedback drawn between paints, the property editors'
// refresh, and the deletions whose indexes other state follows.
#pragma once

#include <cstdint>

#include "editor/level/level.h"
#include "editor/state/view_state.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

// The pointer of a mouse message: x in the low word of lParam, y in the high
// word, each a signed 16-bit pixel.
Point16 pointerOf(LPARAM lParam);

// --- The index rule ------------------------------------------------------------
// An index read from a file, left stale by a deletion or -1 from a failed
// add names no record unless it lies inside its array: nothing is read,
// written or drawn through it.

Thing* thingAt(int16_t i);
Vertex* vertexAt(int16_t i);
Linedef* linedefAt(int16_t i);
Sidedef* sidedefAt(int16_t i);
Sector* sectorAt(int16_t i);

// --- Feedback drawing ------------------------------------------------------------

// The main window's drawing context for the length of one handler. It ends
// with the stock black pen selected, as every drawing step does.
class FeedbackDC {
public:
    explicit FeedbackDC(HWND window);
    ~FeedbackDC();
    FeedbackDC(const FeedbackDC&) = delete;
    FeedbackDC& operator=(const FeedbackDC&) = delete;

    operator HDC() const { return dc_; }
    // The inverting mix with the black pen: each line drawn toggles.
    void invertingMix() const;
    // The copy mix with `pen`.
    void copyMix(HPEN pen) const;
    // Every linedef of highlightList, first to last, in the mix and pen set.
    void drawHighlightList() const;

private:
    HWND window_;
    HDC dc_;
};

// --- The property editors ---------------------------------------------------------

// UM_REFRESH to the editor, which reloads its controls from its current
// object (visible or not).
void refreshEditor(HWND editor);

// --- Deletions that other state follows --------------------------------------------

// deleteLinedef(L), with the linedef indexes the modes hold kept on their
// records: currentLinedef, rememberedLinedef and the entries of
// highlightList become -1 (entries leave the list) when they named L, and L
// when they named the linedef that moved into L's slot.
void removeLinedef(int16_t L);
// After a deletion that removed or moved sidedefs: the sides the Linedef
// Editor published become the current linedef's again (none without one),
// and the Sidedef Editor shows them, so that it never edits a side of
// another line.
void republishSides();
// deleteVertex(v), with the picks of a line chain or sector trace kept the
// same way.
void removeVertex(int16_t v);
