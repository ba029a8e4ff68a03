// The node tree: children in range, a true tree from the root (the last node)
// over every subsector once, boxes holding their subtrees, and every subtree
// on its own side of its node's partition.
#include <algorithm>
#include <string>

#include "tests/support/bsp/bsp_checks.h"

namespace {

bool isSubsector(uint16_t child) { return (child & childIsSubsector) != 0; }
// Clears bit 15, so 0x8005 becomes subsector 5.
size_t childIndex(uint16_t child) { return size_t{child} & ~size_t{childIsSubsector}; }

// Starts inside out, so the first vertex added sets all four limits, and adding empty bounds
// changes nothing.
struct Bounds {
    int minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
    void add(const Vertex& v) {
        minX = std::min<int>(minX, v.x), maxX = std::max<int>(maxX, v.x);
        minY = std::min<int>(minY, v.y), maxY = std::max<int>(maxY, v.y);
    }
    void add(const Bounds& b) {
        minX = std::min(minX, b.minX), maxX = std::max(maxX, b.maxX);
        minY = std::min(minY, b.minY), maxY = std::max(maxY, b.maxY);
    }
    bool within(const CheckedBox& box) const {
        return minX >= box.left && maxX <= box.right && minY >= box.bottom && maxY <= box.top;
    }
};

// The nodes from the root down, each before its children (the tree is sound).
std::vector<size_t> nodesTopDown(const BuiltLevel& level) {
    // The list grows while it is walked, hence the loop by index: push_back may move the storage
    // and would break an iterator. There must be at least one node, or the size minus one would
    // wrap round.
    std::vector<size_t> order{level.nodes.size() - 1};
    for (size_t i = 0; i < order.size(); ++i)
        for (uint16_t child : {level.nodes[order[i]].rightChild, level.nodes[order[i]].leftChild})
            if (!isSubsector(child)) order.push_back(child);
    return order;
}

Bounds subsectorBounds(const BuiltLevel& level, size_t index) {
    Bounds b;
    const CheckedSubsector& ss = level.subsectors[index];
    for (size_t i = ss.firstSeg; i < size_t{ss.firstSeg} + ss.segCount; ++i) {
        b.add(level.vertexes[level.segs[i].startVertex]);
        b.add(level.vertexes[level.segs[i].endVertex]);
    }
    return b;
}

// Goes through the nodes in reverse, so that the bounds of both children are complete before their
// parent needs them. The bounds come from seg vertexes and not from the stored boxes, so a wrong
// box low in the tree does not spoil the checks above it.
void checkBoxes(const BuiltLevel& level, const std::vector<size_t>& topDown, BspReport& report) {
    std::vector<Bounds> nodeBounds(level.nodes.size());
    for (auto it = topDown.rbegin(); it != topDown.rend(); ++it) {
        const CheckedNode& n = level.nodes[*it];
        for (int side = 0; side < 2; ++side) {
            const uint16_t child = side == 0 ? n.rightChild : n.leftChild;
            const Bounds b = isSubsector(child) ? subsectorBounds(level, childIndex(child)) : nodeBounds[child];
            if (!b.within(side == 0 ? n.rightBox : n.leftBox))
                report.fail(BspRule::nodeBox,
                            formatText("node %zu: its %s box does not hold x %d to %d, y %d to %d", *it,
                                       side == 0 ? "right" : "left", b.minX, b.maxX, b.minY, b.maxY));
            // After both sides this holds the whole subtree, ready for the parent's turn.
            nodeBounds[*it].add(b);
        }
    }
}

// A seg end of the subsector that lies on the wrong side of the node's
// partition for the given side of it (0 right, 1 left), reported once.
void checkSubsectorSide(const BuiltLevel& level, size_t subsector, size_t node, int side, BspReport& report) {
    const CheckedNode& n = level.nodes[node];
    const Point p1{double(n.x), double(n.y)}, p2{p1.x + n.dx, p1.y + n.dy};
    // Divides the side value below into a distance in map units, positive on the right. It must
    // not be zero; checkSides leaves out partitions of no length.
    const double len = length(n.dx, n.dy);
    const CheckedSubsector& ss = level.subsectors[subsector];
    for (size_t i = ss.firstSeg; i < size_t{ss.firstSeg} + ss.segCount; ++i)
        for (uint16_t v : {level.segs[i].startVertex, level.segs[i].endVertex}) {
            const double d = sideValue(p1, p2, toPoint(level.vertexes[v])) / len;
            if ((side == 0 && d < -sideTolerance) || (side == 1 && d > sideTolerance)) {
                report.fail(BspRule::partitionSide,
                            formatText("seg %zu of subsector %zu lies %.2f units on the wrong side of node %zu", i,
                                       subsector, std::abs(d), node));
                return;
            }
        }
}

// Each subsector lies on the right of every ancestor whose right subtree
// holds it, and on the left of the others.
void checkSides(const BuiltLevel& level, const std::vector<size_t>& topDown, BspReport& report) {
    struct Parent {
        size_t node;
        int side;  // 0 right, 1 left
    };
    // One parent for each child is enough because checkTreeShape has found that each is reached
    // once. The root's own entry is not filled in, and the climb below stops before reading it.
    std::vector<Parent> nodeParent(level.nodes.size()), subsectorParent(level.subsectors.size());
    for (size_t n : topDown)
        for (int side = 0; side < 2; ++side) {
            const uint16_t child = side == 0 ? level.nodes[n].rightChild : level.nodes[n].leftChild;
            (isSubsector(child) ? subsectorParent[childIndex(child)] : nodeParent[child]) = {n, side};
        }
    // Reported here once for each node, not again for every subsector below it.
    std::vector<bool> usable(level.nodes.size());
    for (size_t n : topDown) {
        usable[n] = level.nodes[n].dx != 0 || level.nodes[n].dy != 0;
        if (!usable[n]) report.fail(BspRule::partitionSide, formatText("node %zu has a partition of no length", n));
    }
    const size_t root = level.nodes.size() - 1;
    // Climbs from the subsector to the root, testing it against each partition on the way. If
    // subsector 2 is the left child of node 1, and node 1 the right child of root 4, it must lie
    // left of node 1 and right of node 4. The root test comes after the check, so that the root's
    // partition is tested as well.
    for (size_t s = 0; s < level.subsectors.size(); ++s)
        for (Parent p = subsectorParent[s];; p = nodeParent[p.node]) {
            if (usable[p.node]) checkSubsectorSide(level, s, p.node, p.side, report);
            if (p.node == root) break;
        }
}

}  // namespace

// Walks down from the last node and counts how often each node and subsector is reached. The true
// result is what nodesTopDown, checkBoxes and checkSides depend on, as they follow children
// without testing them.
bool checkTreeShape(const BuiltLevel& level, BspReport& report) {
    if (level.nodes.empty()) {
        // The game takes a level without nodes as its one subsector.
        if (level.subsectors.size() != 1)
            report.fail(BspRule::treeShape, formatText("no nodes for %zu subsectors", level.subsectors.size()));
        return level.subsectors.size() == 1;
    }
    std::vector<int> nodeReached(level.nodes.size()), subsectorReached(level.subsectors.size());
    bool sound = true;
    std::vector<size_t> pending{level.nodes.size() - 1};
    // The root has no parent to count it, so it starts at 1; a child that points back to it makes
    // 2 and is reported.
    nodeReached.back() = 1;
    while (!pending.empty()) {
        const size_t n = pending.back();
        pending.pop_back();
        for (uint16_t child : {level.nodes[n].rightChild, level.nodes[n].leftChild}) {
            const size_t index = isSubsector(child) ? childIndex(child) : child;
            // The range is tested before the index is used on either counter table.
            if (index >= (isSubsector(child) ? level.subsectors.size() : level.nodes.size())) {
                report.fail(BspRule::nodeChild,
                            formatText("node %zu has child 0x%04x, past its table", n, unsigned{child}));
                sound = false;
            } else if (isSubsector(child)) {
                ++subsectorReached[index];
            } else if (nodeReached[index]++ == 0) {
                pending.push_back(index);
            }
        }
    }
    // A count of 0 means nothing leads to the entry, 2 or more that several children share it.
    // Both break the tree, and each such entry is reported.
    auto once = [&](const std::vector<int>& reached, const char* what) {
        for (size_t i = 0; i < reached.size(); ++i)
            if (reached[i] != 1) {
                report.fail(BspRule::treeShape, formatText("%s %zu is reached %d times", what, i, reached[i]));
                sound = false;
            }
    };
    once(nodeReached, "node");
    once(subsectorReached, "subsector");
    return sound;
}

// Needs a level whose references, subsector ranges and tree shape have passed. Without nodes there
// are no boxes or partitions to test.
void checkBoxesAndSides(const BuiltLevel& level, BspReport& report) {
    if (level.nodes.empty()) return;
    const std::vector<size_t> topDown = nodesTopDown(level);
    checkBoxes(level, topDown, report);
    checkSides(level, topDown, report);
}
