// A node builder's output level, decoded for checking: the five level records
// and the SEGS, SSECTORS, NODES, REJECT and BLOCKMAP lumps.
//
// Index fields of the built lumps are read as unsigned 16-bit numbers, as the
// game reads them, so that tables past 32,767 entries are checked as played.
// Sidedef references of linedefs are read the same way, with 0xFFFF as none.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "wad/records.h"

struct CheckedSeg {
    uint16_t startVertex, endVertex;
    uint16_t angle;  // binary angle, 65536 per turn, 0 = east, anticlockwise
    uint16_t linedef;
    uint16_t direction;  // 0: runs with the linedef (right side), 1: against it
    int16_t offset;      // distance from where this side of the linedef begins
};

struct CheckedSubsector {
    uint16_t segCount, firstSeg;
};

struct CheckedBox {
    int16_t top, bottom, left, right;
};

struct CheckedNode {
    int16_t x, y, dx, dy;
    CheckedBox rightBox, leftBox;
    uint16_t rightChild, leftChild;  // bit 15: subsector index, else node index
};

constexpr uint16_t childIsSubsector = 0x8000;
constexpr uint16_t noSidedef = 0xFFFF;

struct BuiltLevel {
    std::vector<Vertex> vertexes;
    std::vector<Linedef> linedefs;
    std::vector<Sidedef> sidedefs;
    std::vector<Sector> sectors;
    std::vector<CheckedSeg> segs;
    std::vector<CheckedSubsector> subsectors;
    std::vector<CheckedNode> nodes;
    std::vector<uint16_t> blockmap;  // the whole lump, word by word
    size_t blockmapBytes = 0;
    size_t rejectBytes = 0;
    // Raw bytes of the records that a builder must pass through unchanged.
    std::vector<uint8_t> thingBytes, sidedefBytes, sectorBytes;
    // Lumps that the file lacks, by name.
    std::vector<std::string> missingLumps;
};

// Decodes the first level lumps of a PWAD (each looked up by name from the
// start of the directory, so glbsp's extra GL lumps are ignored). A file that
// is not a WAD at all gives a level with every lump missing.
BuiltLevel readBuiltLevel(const std::vector<uint8_t>& pwad);

// How many of each the built level holds, as one line for the golden list:
// "vertexes 1 segs 2 subsectors 3 nodes 4 blockmap 5 reject 6" (the last
// two in bytes). A lump the file lacks counts 0.
std::string builtLevelSummary(const BuiltLevel& level);

// Sidedef index of a linedef's side (0 right, 1 left), or noSidedef.
inline uint16_t sideOf(const Linedef& l, int direction) {
    return static_cast<uint16_t>(direction == 0 ? l.rightSidedef : l.leftSidedef);
}
