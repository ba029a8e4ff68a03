#include "nodes/seg_tree.h"

#include <algorithm>
#include <limits>

#include "nodes/worker_pool.h"

namespace {

SegTree::Box boxOf(const SegEnds& e) {
    return {std::min(e.x1, e.x2), std::min(e.y1, e.y2), std::max(e.x1, e.x2), std::max(e.y1, e.y2)};
}

SegTree::Box merged(const SegTree::Box& a, const SegTree::Box& b) {
    return {std::min(a.xmin, b.xmin), std::min(a.ymin, b.ymin), std::max(a.xmax, b.xmax), std::max(a.ymax, b.ymax)};
}

}  // namespace

struct SegTree::Item {
    SegEnds ends;
    uint32_t position;
};

namespace {

// Twice the seg's midpoint along one axis.
int32_t midpointKey(const SegTree::Item& item, bool alongX) {
    return alongX ? item.ends.x1 + item.ends.x2 : item.ends.y1 + item.ends.y2;
}

// Reorders items[begin, end) as std::nth_element would put `split` in place
// (no greater key before it, no smaller after). A quickselect whose partition
// step has no branch on the keys, which no predictor guesses: each item is
// swapped to the end of the smaller ones, which grows only when it is
// smaller than the pivot. Many equal keys (walls on one line) would make it
// quadratic, so after a few rounds std::nth_element does the rest.
void selectMedian(SegTree::Item* items, uint32_t begin, uint32_t split, uint32_t end, bool alongX) {
    const auto key = [&](uint32_t i) { return midpointKey(items[i], alongX); };
    for (int rounds = 0; end - begin > 16 && rounds < 24; ++rounds) {
        // The pivot, the median of three keys, goes last.
        const uint32_t middle = begin + (end - begin) / 2, last = end - 1;
        if (key(middle) < key(begin)) std::swap(items[middle], items[begin]);
        if (key(last) < key(middle)) std::swap(items[last], items[middle]);
        if (key(middle) < key(begin)) std::swap(items[middle], items[begin]);
        std::swap(items[middle], items[last]);
        const int32_t pivot = key(last);
        uint32_t smaller = begin;
        for (uint32_t i = begin; i < last; ++i) {
            const SegTree::Item item = items[i];
            items[i] = items[smaller];
            items[smaller] = item;
            smaller += midpointKey(item, alongX) < pivot;
        }
        std::swap(items[smaller], items[last]);
        if (smaller == split) return;
        if (split < smaller)
            end = smaller;
        else
            begin = smaller + 1;
    }
    std::nth_element(items + begin, items + split, items + end, [&](const SegTree::Item& a, const SegTree::Item& b) {
        return midpointKey(a, alongX) < midpointKey(b, alongX);
    });
}

}  // namespace

// A node still to build: its items, and where its descendants' nodes and its
// leaves' slots go. The tree's shape depends on the seg count alone, so both
// are known before the node is built, and subtrees can be built side by side
// into the places that one walk in depth-first order would give them.
struct SegTree::Subtree {
    int32_t node;
    uint32_t begin, end;
    uint32_t cursor;  // the first node index of its descendants
    uint32_t slot;    // its first leaf's slot
};

namespace {

// Nodes and leaf slots of a tree over `count` segs.
uint32_t nodeCount(uint32_t count) {
    return count <= SegTree::leafSize ? 1 : 1 + nodeCount(count / 2) + nodeCount(count - count / 2);
}
uint32_t slotCount(uint32_t count) {
    if (count <= SegTree::leafSize) return (count + SegTree::slotGroup - 1) / SegTree::slotGroup * SegTree::slotGroup;
    return slotCount(count / 2) + slotCount(count - count / 2);
}

// Lists at least this long have their trees built on several threads, in
// this many subtrees of equal size (give or take a seg) below the top levels.
constexpr uint32_t sharedTreeSize = 4096;
constexpr uint32_t sharedSubtrees = 8;

}  // namespace

SegTree::SegTree(const FillVector<SegEnds>& ends, Sharing* workers) {
    const auto n = static_cast<uint32_t>(ends.size());
    if (n < sharedTreeSize) workers = nullptr;
    // The build moves the ends themselves, not indexes to them, so that its
    // scans and comparisons read memory in order.
    FillVector<Item> items(n);
    const auto makeItems = [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) items[i] = {ends[i], static_cast<uint32_t>(i)};
    };
    nodes_.assign(nodeCount(n), {});
    leafEnds_.resize(n);
    leafPositions_.resize(n);
    const uint32_t slots = slotCount(n);
    for (FillVector<float>* v : {&leafEndArrays_.x1, &leafEndArrays_.y1, &leafEndArrays_.x2, &leafEndArrays_.y2})
        v->resize(slots);
    // The items in pieces on every thread that takes part; with threads, the
    // top levels here, down to subtrees of at most `frontier` segs, and those
    // on every thread again.
    sharePieces(workers, n, 1024, makeItems);
    const Subtree whole{0, 0, n, 1, 0};
    if (!workers) {
        build(items.data(), whole, nullptr, 0);
        return;
    }
    std::vector<Subtree> below;
    build(items.data(), whole, &below, n / sharedSubtrees + 1);
    sharePieces(workers, below.size(), 1, [&](size_t k, size_t) { build(items.data(), below[k], nullptr, 0); });
}

// Builds the node of `s` and, unless `below` takes the subtrees of at most
// `frontier` segs, everything under it. A node's box is its segs'; an inner
// node splits them at the median of their midpoints along the box's longer
// side, so the depth stays logarithmic.
void SegTree::build(Item* items, const Subtree& s, std::vector<Subtree>* below, uint32_t frontier) {
    Box box = boxOf(items[s.begin].ends);
    for (uint32_t i = s.begin + 1; i < s.end; ++i) box = merged(box, boxOf(items[i].ends));
    TreeNode& node = nodes_[static_cast<size_t>(s.node)];
    node = {box, s.begin, s.end, -1, s.slot};
    if (s.end - s.begin <= leafSize) {
        fillLeaf(items, node);
        return;
    }
    const bool alongX = box.xmax - box.xmin >= box.ymax - box.ymin;
    const uint32_t split = s.begin + (s.end - s.begin) / 2;
    selectMedian(items, s.begin, split, s.end, alongX);
    node.first = static_cast<int32_t>(s.cursor);
    const Subtree left{node.first, s.begin, split, s.cursor + 2, s.slot};
    const Subtree right{node.first + 1, split, s.end, s.cursor + 1 + nodeCount(split - s.begin),
                        s.slot + slotCount(split - s.begin)};
    for (const Subtree& child : {left, right}) {
        if (below && child.end - child.begin <= frontier)
            below->push_back(child);
        else
            build(items, child, below, frontier);
    }
}

// A leaf's segs in leaf order, and their ends as floats from its corner in
// its slots (the rest of them NaN).
void SegTree::fillLeaf(const Item* items, const TreeNode& leaf) {
    EndArrays& a = leafEndArrays_;
    const auto relative = [](int32_t v, int32_t corner) { return static_cast<float>(v - corner); };
    uint32_t slot = leaf.slot;
    for (uint32_t i = leaf.begin; i < leaf.end; ++i, ++slot) {
        leafEnds_[i] = items[i].ends;
        leafPositions_[i] = items[i].position;
        a.x1[slot] = relative(items[i].ends.x1, leaf.box.xmin);
        a.y1[slot] = relative(items[i].ends.y1, leaf.box.ymin);
        a.x2[slot] = relative(items[i].ends.x2, leaf.box.xmin);
        a.y2[slot] = relative(items[i].ends.y2, leaf.box.ymin);
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (; slot % slotGroup != 0; ++slot) a.x1[slot] = a.y1[slot] = a.x2[slot] = a.y2[slot] = nan;
}
