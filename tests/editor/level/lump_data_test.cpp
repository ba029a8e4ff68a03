/*
 * Exercises the record array through its vertex form: appending, lookup by index, removal and the
 * upper limit on records. add and remove report through the index they return, with -1 for a
 * refused add or for a removal that moved nothing, while count and spare show how the used and
 * reserved room change.
 */
#include "editor/level/lump_data.h"

#include <gtest/gtest.h>

namespace {

TEST(RecordArrayTest, HeadroomIsUsedThenGrowsWithoutLosingRecords) {
    VertexArray a;
    EXPECT_EQ(a.count(), 0);
    EXPECT_EQ(a.spare(), 200);
    for (int16_t i = 0; i < 200; ++i) ASSERT_EQ(a.add(Vertex{i, static_cast<int16_t>(-i)}), i);
    EXPECT_EQ(a.count(), 200);
    EXPECT_EQ(a.spare(), 0);
    EXPECT_EQ(a.add(Vertex{7, 7}), 200);  // the 201st add grows the room
    // 201 records and 199 spare make room for 400, so growing added another 200. The distinct x
    // and y values reveal a record lost or shifted by the move.
    EXPECT_EQ(a.spare(), 199);
    EXPECT_EQ(a.count(), 201);
    for (int16_t i = 0; i < 200; ++i) {
        ASSERT_EQ(a.at(i)->x, i);
        ASSERT_EQ(a.at(i)->y, -i);
    }
}

TEST(RecordArrayTest, LoadedArrayHasHeadroomBehindItsRecords) {
    VertexArray a(std::vector<Vertex>(3, Vertex{1, 2}));
    EXPECT_EQ(a.count(), 3);
    EXPECT_EQ(a.spare(), 200);
}

TEST(RecordArrayTest, AtRefusesEveryIndexOutsideTheArray) {
    VertexArray a(std::vector<Vertex>{{1, 1}, {2, 2}});
    // Indexes 2 and 3 lie inside the reserved room but past the two records, so the count must
    // decide, not the room.
    for (int i : {-32768, -1, 2, 3, 30000, 32767}) EXPECT_EQ(a.at(i), nullptr) << i;
    EXPECT_EQ(a.at(1)->x, 2);
}

TEST(RecordArrayTest, RemoveMovesTheLastRecordIntoTheSlot) {
    struct Case {
        int index;
        int16_t moved;            // old index of the record that moved, -1 none
        std::vector<int16_t> xs;  // the array afterwards
        int16_t spare;
    };
    const Case cases[] = {
        {0, 2, {30, 20}, 201},                                // record 2 moves to slot 0
        {1, 2, {10, 30}, 201},       {2, -1, {10, 20}, 201},  // the last record: nothing moves
        {3, -1, {10, 20, 30}, 200},                           // outside the array: nothing changes
        {-1, -1, {10, 20, 30}, 200},
    };
    for (const Case& c : cases) {
        VertexArray a(std::vector<Vertex>{{10, 0}, {20, 0}, {30, 0}});
        // The result lets a caller redirect references: after remove(0) returns 2, whatever
        // pointed to record 2 must point to 0.
        EXPECT_EQ(a.remove(c.index), c.moved) << c.index;
        std::vector<int16_t> xs;
        for (const Vertex& v : a.records()) xs.push_back(v.x);
        EXPECT_EQ(xs, c.xs) << c.index;
        EXPECT_EQ(a.spare(), c.spare) << c.index;
    }
}

TEST(RecordArrayTest, FullArrayRefusesAnAdd) {
    VertexArray a(std::vector<Vertex>(maxRecords - 1));
    EXPECT_EQ(a.spare(), 1);  // the room never passes the 16-bit limit
    EXPECT_EQ(a.add(Vertex{}), maxRecords - 1);
    EXPECT_TRUE(a.isFull());
    EXPECT_EQ(a.add(Vertex{}), -1);
    EXPECT_EQ(a.count(), maxRecords);
    // Removing one record frees a slot, so a full array accepts an add again, at the last index.
    a.remove(0);
    EXPECT_EQ(a.add(Vertex{}), maxRecords - 1);
}

}  // namespace
