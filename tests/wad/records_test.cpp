/*
 * Pins the byte layout of the five level records. Records are encoded into or decoded from plain
 * byte arrays and compared with hand-written bytes, so that a swapped field is caught even where a
 * round trip alone would hide it. The last test covers whole lumps, including a length that is no
 * multiple of the record size.
 */
#include "wad/records.h"

#include <gtest/gtest.h>

#include <cstring>

#include "wad/lump_name.h"

namespace {

TEST(Records, SizesAreTheDiskSizes) {
    EXPECT_EQ(recordSize<Thing>, 10);
    EXPECT_EQ(recordSize<Vertex>, 4);
    EXPECT_EQ(recordSize<Linedef>, 14);
    EXPECT_EQ(recordSize<Sidedef>, 30);
    EXPECT_EQ(recordSize<Sector>, 26);
}

TEST(Records, ThingFieldsAreLittleEndianInOrder) {
    // The low byte comes first: 0x34, 0x12 gives 0x1234, and 0xFF, 0xFF gives -1 because the
    // fields are signed. The last pair is 7, which is 1 + 2 + 4.
    const uint8_t bytes[10] = {0x34, 0x12, 0xFF, 0xFF, 90, 0, 1, 0, 0x07, 0x00};
    Thing t{};
    decodeRecord(bytes, t);
    EXPECT_EQ(t.x, 0x1234);
    EXPECT_EQ(t.y, -1);
    EXPECT_EQ(t.angle, 90);
    EXPECT_EQ(t.type, 1);
    EXPECT_EQ(t.flags, thingLevels12 | thingLevel3 | thingLevels45);
    uint8_t back[10];
    encodeRecord(t, back);
    EXPECT_EQ(0, std::memcmp(bytes, back, 10));
}

TEST(Records, LinedefRoundTripKeepsNoneSides) {
    const Linedef l{3, 4, linedefImpassable | linedefMappedAtStart, 11, 7, 0, -1};
    uint8_t b[14];
    encodeRecord(l, b);
    // The flags are 1 + 256 = 257, or 0x0101, hence two bytes of 0x01. The left side of -1 is
    // stored as 0xFF, 0xFF.
    const uint8_t expected[14] = {3, 0, 4, 0, 0x01, 0x01, 11, 0, 7, 0, 0, 0, 0xFF, 0xFF};
    EXPECT_EQ(0, std::memcmp(b, expected, 14));
    Linedef r{};
    decodeRecord(b, r);
    EXPECT_EQ(r.leftSidedef, -1);
    EXPECT_EQ(r.flags, 257);
}

TEST(Records, EightCharacterNamesHaveNoTerminator) {
    Sidedef s{};
    s.xOffset = -8;
    s.yOffset = 16;
    setLumpName(s.upperTexture, "STARTAN3");  // 8 characters: fills the field
    setLumpName(s.lowerTexture, "-");
    setLumpName(s.middleTexture, "DOOR1");
    s.sector = 2;
    uint8_t b[30];
    encodeRecord(s, b);
    // The names follow two 2-byte offsets, so they start at 4, 12 and 20. Comparing all 8 bytes
    // checks the padding too.
    EXPECT_EQ(0, std::memcmp(b + 4, "STARTAN3", 8));
    EXPECT_EQ(0, std::memcmp(b + 12, "-\0\0\0\0\0\0\0", 8));
    EXPECT_EQ(0, std::memcmp(b + 20, "DOOR1\0\0\0", 8));
    EXPECT_EQ(b[28], 2);
    Sidedef r{};
    decodeRecord(b, r);
    EXPECT_EQ(lumpNameString(r.upperTexture), "STARTAN3");
    EXPECT_EQ(r.xOffset, -8);
    EXPECT_EQ(r.sector, 2);

    Sector sec{0, 128, {}, {}, 160, 9, 3};
    setLumpName(sec.floorFlat, "FLOOR4_8");
    setLumpName(sec.ceilingFlat, "F_SKY1");
    uint8_t sb[26];
    encodeRecord(sec, sb);
    // The first name fills its 8 bytes, so the second follows without a gap and ends in two NULs.
    EXPECT_EQ(0, std::memcmp(sb + 4, "FLOOR4_8F_SKY1\0\0", 16));
    Sector sr{};
    decodeRecord(sb, sr);
    EXPECT_EQ(sr.ceilingHeight, 128);
    EXPECT_EQ(sr.lightLevel, 160);
    EXPECT_EQ(sr.special, 9);
    EXPECT_EQ(sr.tag, 3);
    EXPECT_EQ(0, std::memcmp(sr.floorFlat, "FLOOR4_8", 8));
}

TEST(Records, ALumpOf25BytesHoldsTwoThings) {
    std::vector<uint8_t> lump(25, 0);
    lump[0] = 5;   // first thing x
    lump[10] = 6;  // second thing x
    lump[20] = 7;  // belongs to no record
    // 25 / 10 gives 2 records. Bytes 20 to 24 are dropped, so encoding again gives 20 bytes, not
    // 25.
    const auto things = decodeRecords<Thing>(lump.data(), lump.size());
    ASSERT_EQ(things.size(), 2u);
    EXPECT_EQ(things[0].x, 5);
    EXPECT_EQ(things[1].x, 6);
    EXPECT_EQ(encodeRecords(things).size(), 20u);
}

}  // namespace
