// The node builder's process-wide state: the level read from the input, the
// working segs, and every table built for the output. Filled in pipeline
// order by input, segs, tree, blockmap and output; resetNodeTables() empties
// it all between runs (tests run many builds in one process).
#pragma once

#include <cstdint>
#include <vector>

#include "wad/records.h"
#include "wad/wad_file.h"
#include "wad/wad_format.h"

// A working seg: one side of (a piece of) a linedef, while the tree is built.
// Fields are wider than their 16-bit output records so that a level which
// does not fit the format is detected instead of silently wrapped. The seg
// carries its end points, so that subtrees can be planned on several threads
// while the vertex table stays as read; a vertex made by a cut is known by
// its cut number (startVertex or endVertex = -1 - number) until the finished
// tree is numbered.
struct WorkSeg {
    int32_t startVertex, endVertex;
    uint16_t angle;  // binary angle, 65536 per turn
    int32_t linedef;
    int16_t direction;       // 0: runs with its linedef (right side); 1: against it (left side)
    int32_t offset;          // distance from the side's first vertex to the seg's start
    int32_t x1, y1, x2, y2;  // start and end points
};

// A seg list, in list order (the order is meaningful: partition candidates
// are tried in it and subsectors are written in it).
using SegList = std::vector<WorkSeg>;

struct BoundingBox {
    int16_t top, bottom, left, right;
};

// The SEGS record.
struct Seg {
    int16_t startVertex, endVertex;
    uint16_t angle;
    int16_t linedef, direction, offset;
};

// The SSECTORS record.
struct Subsector {
    int16_t segCount, firstSeg;
};

// Child field flag: the child is a subsector (index in the low 15 bits).
constexpr uint16_t subsectorChild = 0x8000;

// The NODES record.
struct Node {
    int16_t x, y, dx, dy;
    BoundingBox rightBox, leftBox;
    uint16_t rightChild, leftChild;
};

// A node while the tree is built: child fields hold 0 for a node child until
// numberNodes replaces it with the child's index.
struct BuildNode {
    Node node;
    int32_t rightNode = -1, leftNode = -1;  // indexes into buildNodes; -1 = a subsector child
    int32_t index = -1;                     // position in NODES
};

// The disk sizes and encoders of the SEGS, SSECTORS and NODES records, for
// encodeRecords (wad/records.h).
template <>
inline constexpr int recordSize<Seg> = 12;
template <>
inline constexpr int recordSize<Subsector> = 4;
template <>
inline constexpr int recordSize<Node> = 28;
void encodeRecord(const Seg& r, uint8_t* bytes);
void encodeRecord(const Subsector& r, uint8_t* bytes);
void encodeRecord(const Node& r, uint8_t* bytes);

struct BlockmapHeader {
    int16_t originX, originY, columns, rows;
};

// --- Input
extern WadFile inputFile;  // stays open for the whole run
extern WadHeader inputHeader;
extern std::vector<LumpEntry> inputDirectory;
extern int32_t firstLevelEntry;      // smallest directory index of the five lumps read
extern std::vector<uint8_t> things;  // whole records only, not interpreted
extern std::vector<Linedef> linedefs;
extern std::vector<Sidedef> sidedefs;
extern std::vector<uint8_t> sectors;  // whole records only, not interpreted
extern int64_t sectorCount;
extern std::vector<Vertex> vertexes;  // used input vertexes, then the ones made by cuts

// --- Segs and the tree
extern BoundingBox mapBounds;
extern std::vector<Seg> segs;
extern std::vector<Subsector> subsectors;
extern std::vector<BuildNode> buildNodes;  // in the order they were made
extern std::vector<Node> nodes;            // numbered, root last

// --- Blockmap
extern BlockmapHeader blockmapHeader;
extern std::vector<uint16_t> blockmapOffsets;
extern std::vector<uint16_t> blockmapLists;

void resetNodeTables();
