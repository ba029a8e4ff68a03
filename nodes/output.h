// The output PWAD: header, the ten level lumps in the game's order, and an
// 11-entry directory made from the input's.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/output_file.h"
#include "wad/wad_format.h"

struct OutputLayout {
    std::array<LumpEntry, 11> directory;  // marker, then the ten lumps
    int64_t directoryOffset = 0;
    int64_t fileSize = 0;  // up to the directory's end
    int64_t rejectSize = 0;
};
extern OutputLayout outputLayout;
void resetOutputLayout();

// REJECT's size for a sector count: one bit per pair of sectors, whole bytes.
int64_t rejectSize(int64_t sectorCount);

// Lays every lump out (printing the used-vertex count on the way) and builds
// the blockmap.
void layOutOutput();

// Writes the laid-out file into `out` (created beside its target) and
// commits it. A failed write is fatal and leaves the target untouched.
void writeOutput(OutputFile& out);
