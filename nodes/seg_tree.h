// A hierarchy of boxes over the segs of one list, for counting a partition
// candidate's sides quickly: a box that lies wholly on one side of the line
// adds all its segs to that side at once, and only the segs in boxes that the
// line touches are classified one by one. The counts are exactly those of
// classifying every seg.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "nodes/geometry.h"

class SegTree {
public:
    // `ends` in list order.
    explicit SegTree(const std::vector<SegEnds>& ends);

    struct Box {
        int32_t xmin, ymin, xmax, ymax;
    };
    struct TreeNode {
        Box box;
        uint32_t begin, end;     // range of leafSegs under this node
        int32_t first = -1;      // children first and first + 1; -1 for a leaf
    };

    const std::vector<TreeNode>& treeNodes() const { return nodes_; }
    // The segs in leaf order: their ends, and their positions in the list.
    const std::vector<SegEnds>& leafEnds() const { return leafEnds_; }
    const std::vector<uint32_t>& leafPositions() const { return leafPositions_; }

private:
    void build(const std::vector<SegEnds>& ends, int32_t node, uint32_t begin, uint32_t end);

    std::vector<TreeNode> nodes_;
    std::vector<SegEnds> leafEnds_;
    std::vector<uint32_t> leafPositions_;
};

// The least and the greatest side value over a box's corners.
inline void sideRange(const PartitionLine& line, const SegTree::Box& box, int64_t& least, int64_t& greatest) {
    // d = c - a x + b y is linear: its extremes lie at opposite corners.
    const int64_t ax1 = line.a * box.xmin, ax2 = line.a * box.xmax;
    const int64_t by1 = line.b * box.ymin, by2 = line.b * box.ymax;
    least = line.c - std::max(ax1, ax2) + std::min(by1, by2);
    greatest = line.c - std::min(ax1, ax2) + std::max(by1, by2);
}
