// Seg creation: every side of every linedef becomes one working seg.
#pragma once

#include <cstdint>

#include "nodes/tables.h"

// Binary angle of the vector (dx, dy): 0 east, 16384 north, 32768 west, 49152 south.
uint16_t segAngle(int32_t dx, int32_t dy);

// The first seg list, in linedef order, a linedef's right seg before its left seg.
SegList createSegs();

// The sector a seg faces (through its linedef's sidedef on the seg's side).
int16_t segSector(const WorkSeg& seg);
