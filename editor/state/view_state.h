// The map view's transform and the editing state that refers to records of
// the level. All of it is process-wide, 16-bit, and set back to its start
// values by resetViewState (which the level reset calls).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "wad/records.h"

// --- View transform --------------------------------------------------------

extern int16_t viewScale;    // map units per window pixel, 1 to 20
extern int16_t viewOffsetX;  // map units added to x before dividing
extern int16_t viewOffsetY;  // map units added to y before negating and dividing

// Opening a level puts the centre of the level on this pixel, whatever the
// window's real size; zooming keeps the map point under it fixed.
constexpr int16_t viewReferenceX = 400;
constexpr int16_t viewReferenceY = 300;

// The view's and the map's arithmetic is 16-bit: every sum, product and
// negation wraps, and each such step says so through this.
inline int16_t wrap(int value) { return static_cast<int16_t>(value); }

struct Point16 {
    int16_t x, y;
    bool operator==(const Point16&) const = default;
};

// Map y grows upward, window y downward. 16-bit sums, truncating division.
Point16 mapToPixel(int16_t x, int16_t y);

// mapToPixel at the view as it is when the transform is made, for loops over
// thousands of points (picking): the view is read once, and the division by
// the scale is a multiplication by 2^32 / scale rounded up, which truncates
// toward zero exactly for every 16-bit value. A scale of 0 or below, which
// the zoom never sets, divides by 1.
class PixelTransform {
public:
    PixelTransform();
    Point16 operator()(int16_t x, int16_t y) const {
        return {divide(static_cast<int16_t>(x + offsetX_)),
                divide(static_cast<int16_t>(-static_cast<int16_t>(y + offsetY_)))};
    }
    bool isCurrent() const;

private:
    int16_t divide(int16_t n) const {
        const auto magnitude = static_cast<uint64_t>(n < 0 ? -n : n);
        const auto q = static_cast<int>((magnitude * multiplier_) >> 32);
        return static_cast<int16_t>(n < 0 ? -q : q);
    }
    int16_t scale_, offsetX_, offsetY_;
    uint64_t multiplier_;
};
Point16 pixelToMap(int16_t px, int16_t py);

// Scale 8, and the offsets that draw the centre of the vertexes' bounding box
// at the reference pixel. No vertexes: map point (0, 0) goes there.
void fitView(std::span<const Vertex> vertexes);

// The map midpoint of a line from s to e, each coordinate halved toward zero.
// The sum is taken in 32 bits, so a line whose ends lie beyond +-16384 has
// its true middle rather than a point on the other side of the map.
Point16 midpoint(const Vertex& s, const Vertex& e);

// --- Current objects (-1 = none) -------------------------------------------

extern int16_t currentThing;
extern int16_t currentVertex;
extern int16_t currentLinedef;
extern int16_t currentSector;
// Linedef mode: the linedef current when a line chain began; sector mode:
// the linedef clicked last. One value shared by both modes.
extern int16_t rememberedLinedef;
// The current linedef's two sides, as the Linedef Editor publishes them for
// the Sidedef Editor.
extern int16_t currentRightSidedef;
extern int16_t currentLeftSidedef;
// Linedefs drawn in red: the lines at the picked vertex (vertex mode) or the
// sides of the current sector (sector mode). It grows as needed, so a vertex
// or sector with any number of lines is held whole.
extern std::vector<int16_t> highlightList;

// --- The editing modes' own flags --------------------------------------------
// Not part of the level: a line chain or a sector trace goes on across a
// mode switch and a level load. What names records of the level ends with
// it: the level reset clears `dragging` (so does a mode switch) and the two
// picks, so a chain or trace goes on from its next pick.

// A left press picked a thing or vertex and no left release has reached the
// map window since; pointer moves then move currentThing or currentVertex.
extern bool dragging;
extern bool drawingLines;     // linedef mode: a line chain is in progress
extern bool tracingSector;    // sector mode: a sector trace is in progress
extern bool sectorSideRight;  // sector mode: the current sector faces the clicked line's right side
// Set the first time a sector's lines are shown in red; never cleared.
extern bool highlightShown;
// The last two vertexes picked in a line chain or a sector trace.
extern int16_t previousPick;
extern int16_t lastPick;
// Linedef mode: the linedef count when the chain began, so that ending the
// chain can return exactly the chain's own lines to the normal colour; -1
// outside a chain.
extern int16_t chainFirstLinedef;

// Every flag above back to its start value (tests call it between cases).
void resetModeFlags();

// Scale 8, offsets 0, every index above -1, highlightList empty, no drag
// and no picks.
void resetViewState();
