/*
 * Finds the 128-unit blocks each linedef touches and packs the resulting lists into one array of
 * 16-bit words with an offset per block. buildBlockmap drives it: it stores the header first,
 * because blockLists takes the grid's origin from there, then tries layOutPlain and falls back on
 * layOutShared. Linedefs, vertexes and mapBounds must be filled before, and every linedef's vertex
 * numbers must be valid, since they index without a check.
 */
#include "nodes/blockmap.h"

#include <algorithm>
#include <map>
#include <vector>

#include "nodes/services.h"
#include "nodes/tables.h"

namespace {

// One bit for each edge the point lies beyond, 0 inside or on the border. Two codes with a common
// bit mean that both points lie beyond the same edge.
int outcode(int64_t x, int64_t y, int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax) {
    return (y > ymax ? 1 : 0) | (y < ymin ? 2 : 0) | (x > xmax ? 4 : 0) | (x < xmin ? 8 : 0);
}

constexpr int blockSize = 128;
constexpr uint16_t listStart = 0, listEnd = 0xFFFF;
// Offsets count 16-bit words from the start of the header: four header words, one offset per
// block, then the lists.
constexpr int64_t headerWords = 4;
constexpr int64_t maxOffset = 0xFFFF;

// The linedefs of every block, in rising order. A linedef is tested only
// against the blocks its own box overlaps: outside them both its ends lie
// beyond one edge, which the clipping test rejects at once.
std::vector<std::vector<uint16_t>> blockLists(int32_t columns, int32_t rows) {
    std::vector<std::vector<uint16_t>> lists(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    const int32_t ox = blockmapHeader.originX, oy = blockmapHeader.originY;
    // Values below the origin need their own case, because division truncates toward zero and
    // would put origin - 1 in block 0. With origin 0 and 3 columns, -5 gives -1, 300 gives 2 and
    // 500 gives 3.
    auto cell = [](int32_t v, int32_t origin, int32_t count) {
        const int32_t c = v >= origin ? (v - origin) / blockSize : -1;
        return std::clamp(c, -1, count);
    };
    for (size_t i = 0; i < linedefs.size(); ++i) {
        const Vertex& a = vertexes[static_cast<size_t>(linedefs[i].startVertex)];
        const Vertex& b = vertexes[static_cast<size_t>(linedefs[i].endVertex)];
        // A linedef wholly outside the grid gets an empty range (0 to -1, or count to count - 1),
        // so the loops skip it.
        const int32_t c0 = std::max(0, cell(std::min(a.x, b.x), ox, columns));
        const int32_t c1 = std::min(columns - 1, cell(std::max(a.x, b.x), ox, columns));
        const int32_t r0 = std::max(0, cell(std::min(a.y, b.y), oy, rows));
        const int32_t r1 = std::min(rows - 1, cell(std::max(a.y, b.y), oy, rows));
        for (int32_t r = r0; r <= r1; ++r)
            for (int32_t c = c0; c <= c1; ++c) {
                const int32_t x0 = ox + blockSize * c, y0 = oy + blockSize * r;
                // The box is closed, so it ends at +127: block 0 covers 0 to 127 and block 1
                // starts at 128.
                if (lineInBlock(static_cast<int32_t>(i), x0, y0, x0 + blockSize - 1, y0 + blockSize - 1))
                    lists[static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(c)].push_back(
                        static_cast<uint16_t>(i));
            }
    }
    return lists;
}

// A block without linedefs still takes two words, the start and end marks.
void appendList(const std::vector<uint16_t>& list) {
    blockmapLists.push_back(listStart);
    blockmapLists.insert(blockmapLists.end(), list.begin(), list.end());
    blockmapLists.push_back(listEnd);
}

// Every block its own list, in block order. False when an offset would not fit.
bool layOutPlain(const std::vector<std::vector<uint16_t>>& lists) {
    const auto blocks = static_cast<int64_t>(lists.size());
    for (size_t k = 0; k < lists.size(); ++k) {
        const int64_t offset = static_cast<int64_t>(blockmapLists.size()) + blocks + headerWords;
        // Only a list's start has to fit in 16 bits; the last list may run on past word 65535.
        // With 6 blocks the first offset is 0 + 6 + 4 = 10, and the second is 12 if the first list
        // is empty.
        if (offset > maxOffset) return false;
        blockmapOffsets[k] = static_cast<uint16_t>(offset);
        appendList(lists[k]);
    }
    return true;
}

// Identical lists stored once, in the order of their first block.
bool layOutShared(const std::vector<std::vector<uint16_t>>& lists) {
    const auto blocks = static_cast<int64_t>(lists.size());
    std::map<std::vector<uint16_t>, uint16_t> stored;
    for (size_t k = 0; k < lists.size(); ++k) {
        // Whole lists are the keys, and equal sets of linedefs give equal keys because every list
        // is in rising order.
        auto found = stored.find(lists[k]);
        if (found == stored.end()) {
            const int64_t offset = static_cast<int64_t>(blockmapLists.size()) + blocks + headerWords;
            if (offset > maxOffset) return false;
            found = stored.emplace(lists[k], static_cast<uint16_t>(offset)).first;
            appendList(lists[k]);
        }
        blockmapOffsets[k] = found->second;
    }
    return true;
}

}  // namespace

bool lineInBlock(int32_t i, int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax) {
    const Linedef& l = linedefs[static_cast<size_t>(i)];
    int64_t x1 = vertexes[static_cast<size_t>(l.startVertex)].x, y1 = vertexes[static_cast<size_t>(l.startVertex)].y;
    int64_t x2 = vertexes[static_cast<size_t>(l.endVertex)].x, y2 = vertexes[static_cast<size_t>(l.endVertex)].y;
    int code1 = outcode(x1, y1, xmin, ymin, xmax, ymax);
    int code2 = outcode(x2, y2, xmin, ymin, xmax, ymax);
    // Each step moves point 1 onto an edge, strictly nearer point 2, so this ends.
    for (;;) {
        if (code1 & code2) return false;
        if (code1 == 0 && code2 == 0) return true;
        // Point 1 must be the one outside, as only that one is moved.
        if (code1 == 0) {
            std::swap(x1, x2);
            std::swap(y1, y2);
            std::swap(code1, code2);
        }
        if (code1 & 1) {
            // The divisor is not zero: point 2 lacks this edge's bit, so the two y values differ.
            // The products need 64 bits. For (0,0)-(200,100) and the box 0 to 127, the ends are
            // swapped and the right edge gives y = 100 + 7300 / -200 = 64, which is inside.
            x1 = x1 + (x2 - x1) * (ymax - y1) / (y2 - y1);
            y1 = ymax;
        } else if (code1 & 2) {
            x1 = x1 + (x2 - x1) * (ymin - y1) / (y2 - y1);
            y1 = ymin;
        } else if (code1 & 4) {
            y1 = y1 + (y2 - y1) * (xmax - x1) / (x2 - x1);
            x1 = xmax;
        } else {
            y1 = y1 + (y2 - y1) * (xmin - x1) / (x2 - x1);
            x1 = xmin;
        }
        // A point moved onto a horizontal edge can still lie left or right of the box, so it may
        // take another step.
        code1 = outcode(x1, y1, xmin, ymin, xmax, ymax);
    }
}

int64_t buildBlockmap() {
    const int32_t ox = mapBounds.left & ~7, oy = mapBounds.bottom & ~7;  // rounded down to a multiple of 8
    // The + 1 gives the far edge a block: a width of 127 needs one column, 128 needs two.
    const int32_t columns = (mapBounds.right - ox) / blockSize + 1;
    const int32_t rows = (mapBounds.top - oy) / blockSize + 1;
    blockmapHeader = {static_cast<int16_t>(ox), static_cast<int16_t>(oy), static_cast<int16_t>(columns),
                      static_cast<int16_t>(rows)};
    const auto lists = blockLists(columns, rows);
    spinTimes(static_cast<int64_t>(lists.size()));  // once per block
    blockmapOffsets.assign(lists.size(), 0);
    blockmapLists.clear();
    if (!layOutPlain(lists)) {
        // The failed attempt leaves lists behind, which would shift every shared offset. The
        // offsets themselves need no reset, as layOutShared writes each one again.
        blockmapLists.clear();
        if (!layOutShared(lists))
            fatalError("Map too large for a blockmap (%ld blocks)", static_cast<long>(lists.size()));
    }
    return 2 * static_cast<int64_t>(blockmapLists.size());
}
