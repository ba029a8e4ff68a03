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
    EndArrays& a = leafEndArrays_;
    for (std::vector<double>* v : {&a.x1, &a.y1, &a.x2, &a.y2}) v->reserve(ends.size() + ends.size() / 4 + slotGroup);
    for (TreeNode& node : nodes_) {
        if (node.first >= 0) continue;
        node.slot = static_cast<uint32_t>(a.x1.size());
        for (uint32_t i = node.begin; i < node.end; ++i) {
            a.x1.push_back(leafEnds_[i].x1);
            a.y1.push_back(leafEnds_[i].y1);
            a.x2.push_back(leafEnds_[i].x2);
            a.y2.push_back(leafEnds_[i].y2);
        }
        while (a.x1.size() % slotGroup != 0)
            for (std::vector<double>* v : {&a.x1, &a.y1, &a.x2, &a.y2})
                v->push_back(std::numeric_limits<double>::quiet_NaN());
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
    std::nth_element(items.begin() + begin, items.begin() + split, items.begin() + end,
                     [&](const Item& a, const Item& b) {
                         const SegEnds& p = a.ends;
                         const SegEnds& q = b.ends;
                         return alongX ? p.x1 + p.x2 < q.x1 + q.x2 : p.y1 + p.y2 < q.y1 + q.y2;
                     });
    const auto first = static_cast<int32_t>(nodes_.size());
    nodes_[static_cast<size_t>(node)].first = first;
    nodes_.push_back({});
    nodes_.push_back({});
    build(items, first, begin, split);
    build(items, first + 1, split, end);
}
