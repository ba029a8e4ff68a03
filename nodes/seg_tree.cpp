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

SegTree::SegTree(const std::vector<SegEnds>& ends) : leafPositions_(ends.size()) {
    for (uint32_t i = 0; i < leafPositions_.size(); ++i) leafPositions_[i] = i;
    nodes_.reserve(2 * (ends.size() / leafSize + 1));
    nodes_.push_back({});
    build(ends, 0, 0, static_cast<uint32_t>(ends.size()));
    leafEnds_.reserve(ends.size());
    for (const uint32_t position : leafPositions_) leafEnds_.push_back(ends[position]);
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
void SegTree::build(const std::vector<SegEnds>& ends, int32_t node, uint32_t begin, uint32_t end) {
    Box box = boxOf(ends[leafPositions_[begin]]);
    for (uint32_t i = begin + 1; i < end; ++i) box = merged(box, boxOf(ends[leafPositions_[i]]));
    nodes_[static_cast<size_t>(node)] = {box, begin, end, -1, 0};
    if (end - begin <= leafSize) return;  // a leaf
    const bool alongX = box.xmax - box.xmin >= box.ymax - box.ymin;
    const uint32_t split = begin + (end - begin) / 2;
    std::nth_element(leafPositions_.begin() + begin, leafPositions_.begin() + split, leafPositions_.begin() + end,
                     [&](uint32_t a, uint32_t b) {
                         const SegEnds& p = ends[a];
                         const SegEnds& q = ends[b];
                         return alongX ? p.x1 + p.x2 < q.x1 + q.x2 : p.y1 + p.y2 < q.y1 + q.y2;
                     });
    const auto first = static_cast<int32_t>(nodes_.size());
    nodes_[static_cast<size_t>(node)].first = first;
    nodes_.push_back({});
    nodes_.push_back({});
    build(ends, first, begin, split);
    build(ends, first + 1, split, end);
}
