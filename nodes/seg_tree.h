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

#include "nodes/fill_vector.h"
#include "nodes/geometry.h"

class Sharing;

class SegTree {
public:
    // `ends` in list order. With `workers`, a long list's tree is built on
    // its threads: the top levels by the caller, the subtrees below them
    // shared out.
    explicit SegTree(const FillVector<SegEnds>& ends, Sharing* workers = nullptr);

    // Segs a leaf holds at most (a leaf's segs fit the bits of a uint64_t).
    static constexpr uint32_t leafSize = 64;

    struct Box {
        int32_t xmin, ymin, xmax, ymax;
    };
    struct TreeNode {
        Box box;
        uint32_t begin, end;  // range of leafEnds under this node
        int32_t first = -1;   // children first and first + 1; -1 for a leaf
        uint32_t slot = 0;    // a leaf's first slot in leafEndArrays
    };

    const std::vector<TreeNode>& treeNodes() const { return nodes_; }
    // The segs in leaf order: their ends, and their positions in the list.
    const FillVector<SegEnds>& leafEnds() const { return leafEnds_; }
    const FillVector<uint32_t>& leafPositions() const { return leafPositions_; }
    // The same ends by coordinate, for counting a leaf four segs at a time:
    // as floats, less the corner (xmin, ymin) of the leaf's box, so that the
    // side values of a line that is short against the leaf are whole numbers
    // below 2^24, exact in float. Each leaf's ends start at its slot and are
    // followed by NaNs up to a multiple of slotGroup slots; the leaves' slots
    // follow one another in leaf order.
    static constexpr uint32_t slotGroup = 4;
    struct EndArrays {
        FillVector<float> x1, y1, x2, y2;
    };
    const EndArrays& leafEndArrays() const { return leafEndArrays_; }

    struct Item;     // a seg's ends and its position in the list, while building
    struct Subtree;  // a node still to build, with where its nodes and slots go

private:
    void build(Item* items, const Subtree& subtree, std::vector<Subtree>* below, uint32_t frontier);
    void fillLeaf(const Item* items, const TreeNode& leaf);

    std::vector<TreeNode> nodes_;
    FillVector<SegEnds> leafEnds_;
    FillVector<uint32_t> leafPositions_;
    EndArrays leafEndArrays_;
};

// The least and the greatest side value of a line over a box's corners.
// d = c - a x + b y is linear, so its extremes lie at opposite corners; which
// corners is decided once per line by the signs of a and b.
class BoxSides {
public:
    explicit BoxSides(const PartitionLine& line)
        : a_(line.a), b_(line.b), c_(line.c), aPositive_(line.a >= 0), bPositive_(line.b >= 0) {}
    int64_t least(const SegTree::Box& box) const {
        return c_ - a_ * (aPositive_ ? box.xmax : box.xmin) + b_ * (bPositive_ ? box.ymin : box.ymax);
    }
    int64_t greatest(const SegTree::Box& box) const {
        return c_ - a_ * (aPositive_ ? box.xmin : box.xmax) + b_ * (bPositive_ ? box.ymax : box.ymin);
    }

private:
    int64_t a_, b_, c_;
    bool aPositive_, bPositive_;
};
