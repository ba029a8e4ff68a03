#include "nodes/tree.h"

#include <utility>
#include <vector>

#include "nodes/geometry.h"
#include "nodes/partition.h"
#include "nodes/segs.h"
#include "nodes/services.h"

bool needsNode(const SegList& list) {
    if (list.empty()) return false;
    const int16_t sector = segSector(workSegs[static_cast<size_t>(list.front())]);
    for (const int32_t s : list)
        if (segSector(workSegs[static_cast<size_t>(s)]) != sector) return true;
    std::vector<SegEnds> ends;
    ends.reserve(list.size());
    for (const int32_t s : list) ends.push_back(segEnds(workSegs[static_cast<size_t>(s)]));
    for (size_t a = 0; a < ends.size(); ++a) {
        const PartitionLine line = partitionLine(ends[a]);
        for (size_t b = 0; b < ends.size(); ++b)
            if (b != a && touchesLeft(classifySeg(line, ends[b]))) return true;
    }
    return false;
}

int32_t makeSubsector(const SegList& list) {
    if (subsectors.size() >= maxSubsectors)
        fatalError("Too many subsectors (more than %lu)", static_cast<unsigned long>(maxSubsectors));
    const size_t first = segs.size();
    if (first > 32767 || list.size() > 32767)
        fatalError("Too many segs for the SSECTORS table (%lu)", static_cast<unsigned long>(first + list.size()));
    for (const int32_t s : list) {
        const WorkSeg& w = workSegs[static_cast<size_t>(s)];
        if (w.offset > 32767) fatalError("Seg offset %ld too large on linedef %ld", static_cast<long>(w.offset), static_cast<long>(w.linedef));
        segs.push_back({static_cast<int16_t>(w.startVertex), static_cast<int16_t>(w.endVertex), w.angle,
                        static_cast<int16_t>(w.linedef), w.direction, static_cast<int16_t>(w.offset)});
    }
    subsectors.push_back({static_cast<int16_t>(list.size()), static_cast<int16_t>(first)});
    return static_cast<int32_t>(subsectors.size() - 1);
}

namespace {

// A side still to be built: its list and where its result goes.
struct PendingSide {
    SegList list;
    int32_t parent;
    bool right;
};

// Divides the list into a new node, records its partition line and boxes, and
// queues its two sides (the left one to be built first).
int32_t divideIntoNode(const SegList& list, std::vector<PendingSide>& pending) {
    Division d = divideSegs(list);
    if (buildNodes.size() >= maxNodes)
        fatalError("Too many nodes (more than %lu)", static_cast<unsigned long>(maxNodes));
    const SegEnds p = segEnds(workSegs[static_cast<size_t>(d.partition)]);
    const int32_t dx = p.x2 - p.x1, dy = p.y2 - p.y1;
    if (dx != static_cast<int16_t>(dx) || dy != static_cast<int16_t>(dy))
        fatalError("Partition line of linedef %ld is too long for a node (%ld,%ld)",
                   static_cast<long>(workSegs[static_cast<size_t>(d.partition)].linedef), static_cast<long>(dx),
                   static_cast<long>(dy));
    BuildNode n;
    n.node.x = static_cast<int16_t>(p.x1);
    n.node.y = static_cast<int16_t>(p.y1);
    n.node.dx = static_cast<int16_t>(dx);
    n.node.dy = static_cast<int16_t>(dy);
    n.node.leftBox = boundingBox(d.left);
    n.node.rightBox = boundingBox(d.right);
    n.node.leftChild = n.node.rightChild = 0;
    buildNodes.push_back(n);
    const auto index = static_cast<int32_t>(buildNodes.size() - 1);
    pending.push_back({std::move(d.right), index, true});
    pending.push_back({std::move(d.left), index, false});
    return index;
}

}  // namespace

int32_t buildNode(const SegList& list) {
    std::vector<PendingSide> pending;
    const int32_t root = divideIntoNode(list, pending);
    while (!pending.empty()) {
        PendingSide side = std::move(pending.back());
        pending.pop_back();
        if (needsNode(side.list)) {
            const int32_t child = divideIntoNode(side.list, pending);
            BuildNode& parent = buildNodes[static_cast<size_t>(side.parent)];
            (side.right ? parent.rightNode : parent.leftNode) = child;
        } else {
            const auto child = static_cast<uint16_t>(makeSubsector(side.list) | subsectorChild);
            Node& parent = buildNodes[static_cast<size_t>(side.parent)].node;
            (side.right ? parent.rightChild : parent.leftChild) = child;
        }
    }
    return root;
}

void numberNodes(int32_t root) {
    // Post-order with the right subtree first is the reverse of a pre-order
    // that visits the node, then its left subtree, then its right subtree.
    std::vector<int32_t> preorder, stack{root};
    while (!stack.empty()) {
        const int32_t n = stack.back();
        stack.pop_back();
        preorder.push_back(n);
        const BuildNode& b = buildNodes[static_cast<size_t>(n)];
        if (b.rightNode >= 0) stack.push_back(b.rightNode);
        if (b.leftNode >= 0) stack.push_back(b.leftNode);
    }
    nodes.assign(preorder.size(), Node{});
    for (size_t i = 0; i < preorder.size(); ++i)
        buildNodes[static_cast<size_t>(preorder[i])].index = static_cast<int32_t>(preorder.size() - 1 - i);
    for (BuildNode& b : buildNodes) {
        if (b.index < 0) continue;
        if (b.rightNode >= 0) b.node.rightChild = static_cast<uint16_t>(buildNodes[static_cast<size_t>(b.rightNode)].index);
        if (b.leftNode >= 0) b.node.leftChild = static_cast<uint16_t>(buildNodes[static_cast<size_t>(b.leftNode)].index);
        nodes[static_cast<size_t>(b.index)] = b.node;
    }
}
