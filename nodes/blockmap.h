// The blockmap: the map cut into 128 x 128 blocks, each with the list of the
// linedefs that touch it.
#pragma once

#include <cstdint>

// True when linedef i touches the closed box (Cohen-Sutherland clipping in
// integers, quotients truncated toward zero).
bool lineInBlock(int32_t i, int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax);

// Builds blockmapHeader, blockmapOffsets and blockmapLists from mapBounds and
// returns the size of the lists in bytes. Every block gets its own list; only
// when such a lump could not address its lists with 16-bit offsets do blocks
// with identical lists share one copy.
int64_t buildBlockmap();
