#include "nodes/seg_tree.h"

#include <algorithm>
#include <limits>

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

SegTree::SegTree(const std::vector<SegEnds>& ends) {
    // The build moves the ends themselves, not indexes to them, so that its
    // scans and comparisons read memory in order.
    std::vector<Item> items(ends.size());
    for (uint32_t i = 0; i < items.size(); ++i) items[i] = {ends[i], i};
    nodes_.reserve(2 * (ends.size() / leafSize + 1));
    nodes_.push_back({});
    build(items, 0, 0, static_cast<uint32_t>(ends.size()));
    leafEnds_.reserve(ends.size());
    leafPositions_.reserve(ends.size());
    for (const Item& item : items) {
        leafEnds_.push_back(item.ends);
        leafPositions_.push_back(item.position);
    }
    // Each leaf's slots, then its ends in them (the rest of the slots NaN).
    uint32_t slots = 0;
    for (TreeNode& node : nodes_) {
        if (node.first >= 0) continue;
        node.slot = slots;
        slots += (node.end - node.begin + slotGroup - 1) / slotGroup * slotGroup;
    }
    EndArrays& a = leafEndArrays_;
    for (std::vector<float>* v : {&a.x1, &a.y1, &a.x2, &a.y2})
        v->assign(slots, std::numeric_limits<float>::quiet_NaN());
    for (const TreeNode& node : nodes_) {
        if (node.first >= 0) continue;
        const auto relative = [](int32_t v, int32_t corner) { return static_cast<float>(v - corner); };
        for (uint32_t i = node.begin, slot = node.slot; i < node.end; ++i, ++slot) {
            a.x1[slot] = relative(leafEnds_[i].x1, node.box.xmin);
            a.y1[slot] = relative(leafEnds_[i].y1, node.box.ymin);
            a.x2[slot] = relative(leafEnds_[i].x2, node.box.xmin);
            a.y2[slot] = relative(leafEnds_[i].y2, node.box.ymin);
        }
    }
}

// Splits at the median of the seg midpoints along the box's longer side, so
// the depth stays logarithmic.
void SegTree::build(std::vector<Item>& items, int32_t node, uint32_t begin, uint32_t end) {
    Box box = boxOf(items[begin].ends);
    for (uint32_t i = begin + 1; i < end; ++i) box = merged(box, boxOf(items[i].ends));
    nodes_[static_cast<size_t>(node)] = {box, begin, end, -1, 0};
    if (end - begin <= leafSize) return;  // a leaf
    const bool alongX = box.xmax - box.xmin >= box.ymax - box.ymin;
    const uint32_t split = begin + (end - begin) / 2;
    selectMedian(items.data(), begin, split, end, alongX);
    const auto first = static_cast<int32_t>(nodes_.size());
    nodes_[static_cast<size_t>(node)].first = first;
    nodes_.push_back({});
    nodes_.push_back({});
    build(items, first, begin, split);
    build(items, first + 1, split, end);
}
