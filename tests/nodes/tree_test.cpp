// The node tree: when a list needs a node, subsector storage, and the order
// in which nodes are numbered.
#include "nodes/tree.h"

#include <gtest/gtest.h>

#include "nodes/segs.h"
#include "tests/nodes/stage_fixture.h"

namespace {

using TreeTest = StageTest;

//   A convex corner facing two sectors: no seg has another on its left,
//   but the list still needs a node.
//
//   (0,64)
//     |  sector 0 / sector 1
//   (0,0) ---- (64,0)
TEST_F(TreeTest, ListFacingTwoSectorsNeedsANode) {
    addLine({0, 0}, {0, 64}, 0);
    addLine({64, 0}, {0, 0}, 0);
    EXPECT_FALSE(needsNode(createSegs()));
    resetNodeTables();
    addLine({0, 0}, {0, 64}, 0);
    addLine({64, 0}, {0, 0}, 1);
    EXPECT_TRUE(needsNode(createSegs()));
}

//   Two walls facing away from each other: each has the other on its left.
//
//   (0,64) -> (0,0)   (32,0) -> (32,64)      rights face west and east
TEST_F(TreeTest, SegOnAnothersLeftNeedsANode) {
    addLine({0, 64}, {0, 0}, 0);
    addLine({32, 0}, {32, 64}, 0);
    const SegList both = createSegs();
    EXPECT_TRUE(needsNode(both));
    EXPECT_FALSE(needsNode({both[0]}));
}

TEST_F(TreeTest, SubsectorStoresItsSegsInListOrder) {
    addLine({0, 0}, {0, 64}, 0);
    addLine({0, 64}, {64, 64}, 0);
    const SegList list = createSegs();
    EXPECT_EQ(makeSubsector({list[1]}), 0);
    EXPECT_EQ(makeSubsector({list[0], list[1]}), 1);
    ASSERT_EQ(subsectors.size(), 2u);
    EXPECT_EQ(subsectors[1].firstSeg, 1);
    EXPECT_EQ(subsectors[1].segCount, 2);
    ASSERT_EQ(segs.size(), 3u);
    EXPECT_EQ(segs[0].linedef, 1);
    EXPECT_EQ(segs[1].linedef, 0);
    EXPECT_EQ(segs[2].angle, 0);
}

//              root (made first)
//         left  |  right
//   left node   +   right node
//   (subsectors 0, 1)   (subsectors 2, 3)
//
// NODES holds the right subtree, then the left subtree, then the root.
TEST_F(TreeTest, NodesNumberedRightSubtreeFirstRootLast) {
    auto leaf = [](int16_t x, uint16_t a, uint16_t b) {
        BuildNode n;
        n.node.x = x;
        n.node.leftChild = static_cast<uint16_t>(a | subsectorChild);
        n.node.rightChild = static_cast<uint16_t>(b | subsectorChild);
        return n;
    };
    BuildNode root;
    root.node.x = 100;
    root.leftNode = 1;
    root.rightNode = 2;
    buildNodes = {root, leaf(1, 0, 1), leaf(2, 2, 3)};
    numberNodes(0);
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0].x, 2);
    EXPECT_EQ(nodes[1].x, 1);
    EXPECT_EQ(nodes[2].x, 100);
    EXPECT_EQ(nodes[2].rightChild, 0);
    EXPECT_EQ(nodes[2].leftChild, 1);
    EXPECT_EQ(nodes[0].leftChild, 0x8002);
}

}  // namespace
