/*
 * Defines the tables through which the build stages hand on their results, and the reset that
 * returns each to its starting value.
 */
#include "nodes/tables.h"

WadFile inputFile;
WadHeader inputHeader{};
std::vector<LumpEntry> inputDirectory;
int32_t firstLevelEntry = -1;
std::vector<uint8_t> things;
std::vector<Linedef> linedefs;
std::vector<Sidedef> sidedefs;
std::vector<uint8_t> sectors;
int64_t sectorCount = 0;
std::vector<Vertex> vertexes;

BoundingBox mapBounds{};
std::vector<Seg> segs;
std::vector<Subsector> subsectors;
// Entries link to each other by index, since push_back may move the storage and leave references
// dangling.
std::vector<BuildNode> buildNodes;
std::vector<Node> nodes;

BlockmapHeader blockmapHeader{};
std::vector<uint16_t> blockmapOffsets;
std::vector<uint16_t> blockmapLists;

void resetNodeTables() {
    inputFile = WadFile();
    inputHeader = {};
    inputDirectory = {};
    firstLevelEntry = -1;
    things = {};
    linedefs = {};
    sidedefs = {};
    sectors = {};
    sectorCount = 0;
    vertexes = {};
    mapBounds = {};
    // makeSubsector takes segs.size() as a subsector's first seg, so leftovers would shift the
    // next run's numbers.
    segs = {};
    subsectors = {};
    buildNodes = {};
    nodes = {};
    blockmapHeader = {};
    blockmapOffsets = {};
    blockmapLists = {};
}
