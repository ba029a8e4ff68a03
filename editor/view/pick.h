// Which object lies under or near the pointer. The picks work in window
// pixels, on the positions mapToPixel gives the objects at the current view,
// so what can be picked follows what is drawn: first an object whose mark
// square holds the pointer, else the nearest one, provided it lies nearer
// than 1000 pixels. Each returns an index into its array, or -1.
#pragma once

#include <cstdint>

#include "editor/state/view_state.h"

// Whether (px, py) lies in the half-open square of half-side `half` around
// `mark`: from (x - half, y - half) inclusive to (x + half, y + half)
// exclusive, as the paint inverts it.
bool markContains(Point16 mark, int16_t half, int16_t px, int16_t py);

// Things, by their marks of half-side thingMarkHalf as the last paint set it.
int16_t pickThing(int16_t px, int16_t py);
// Vertexes, by their 6 x 6 marks.
int16_t pickVertex(int16_t px, int16_t py);
// Linedefs, by the pixel of their midpoint alone: the linedef whose middle
// is nearest to the pointer, not the one whose line passes nearest.
int16_t pickLinedef(int16_t px, int16_t py);
