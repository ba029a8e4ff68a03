/*
 * Makes the first seg list from the loaded linedefs and looks up the sector of a seg. Both rely on
 * the direction: 0 runs with the linedef and uses its right sidedef, 1 runs against it and uses
 * the left.
 */
#include "nodes/segs.h"

#include <cmath>

#include "nodes/services.h"

uint16_t segAngle(int32_t dx, int32_t dy) {
    double a = std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * 10430.378350470453;  // 32768 / pi
    // atan2 is negative for vectors pointing south: (0, -5) scales to -16384 and becomes 49152.
    if (a < 0) a += 65536;
    return static_cast<uint16_t>(static_cast<uint32_t>(a));  // truncated, low 16 bits kept
}

static void appendSeg(SegList& list, int32_t from, int32_t to, int32_t linedef, int16_t direction) {
    const Vertex& s = vertexes[static_cast<size_t>(from)];
    const Vertex& e = vertexes[static_cast<size_t>(to)];
    list.push_back({from, to, segAngle(e.x - s.x, e.y - s.y), linedef, direction, 0, s.x, s.y, e.x, e.y});
}

SegList createSegs() {
    print("Creating Segs ..........\n");
    SegList list;
    size_t sides = 0;
    for (const Linedef& l : linedefs) sides += size_t{l.rightSidedef != -1} + size_t{l.leftSidedef != -1};
    list.reserve(sides);
    for (size_t j = 0; j < linedefs.size(); ++j) {
        const Linedef& l = linedefs[j];
        const auto index = static_cast<int32_t>(j);
        if (l.rightSidedef != -1) appendSeg(list, l.startVertex, l.endVertex, index, 0);
        // With the ends swapped, the linedef's left side lies on this seg's right.
        if (l.leftSidedef != -1) appendSeg(list, l.endVertex, l.startVertex, index, 1);
    }
    return list;
}

int16_t segSector(const WorkSeg& seg) {
    const Linedef& l = linedefs[static_cast<size_t>(seg.linedef)];
    // createSegs makes no seg for a side whose sidedef is -1, so its segs do not lead to that
    // index.
    return sidedefs[static_cast<size_t>(seg.direction == 1 ? l.leftSidedef : l.rightSidedef)].sector;
}
