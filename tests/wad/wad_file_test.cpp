/*
 * Drives WadFile through real files in a temporary folder. WadBuilder makes a well-formed WAD as
 * bytes, some tests then overwrite header or directory fields in place, and openBytes writes the
 * result to disk and opens it. From there each test goes the reader's usual way: header, then
 * directory, then lumps by entry. The later tests check that damaged counts, offsets and sizes
 * give limited, zero-filled results.
 */
#include "wad/wad_file.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/byte_order.h"
#include "tests/support/wad_builder.h"
#include "wad/lump_name.h"

namespace {

// Takes the text without its terminating NUL, so the vector's size is the lump's size.
std::vector<uint8_t> bytesOf(const char* text) { return std::vector<uint8_t>(text, text + std::strlen(text)); }

class WadFileTest : public ::testing::Test {
protected:
    // The open file is handed to the caller, since WadFile can be moved but not copied. The check
    // is an EXPECT because a fatal ASSERT cannot be used in a function that returns a value. Each
    // call writes to the same file name.
    WadFile openBytes(const std::vector<uint8_t>& bytes) {
        const std::string path = temp.file("test.wad");
        writeFileBytes(path, bytes);
        WadFile f;
        EXPECT_TRUE(f.open(path));
        return f;
    }
    // GoogleTest makes a new fixture for each test, so each test has its own folder.
    TempDir temp;
};

TEST_F(WadFileTest, ReadsHeaderDirectoryAndLumps) {
    WadBuilder b;
    b.marker("MAP01").lump("THINGS", bytesOf("0123456789")).lump("VERTEXES", bytesOf("abcd"));
    WadFile f = openBytes(b.build());
    const WadHeader h = f.readHeader();
    EXPECT_EQ(0, std::memcmp(h.magic, "PWAD", 4));
    ASSERT_EQ(h.lumpCount, 3);
    const auto dir = f.readDirectory(h);
    // Fatal, because the lines below index the entries directly.
    ASSERT_EQ(dir.size(), 3u);
    EXPECT_TRUE(lumpNameEquals(dir[0].name, "MAP01"));
    EXPECT_EQ(dir[0].size, 0);
    EXPECT_TRUE(lumpNameEquals(dir[2].name, "VERTEXES"));
    EXPECT_EQ(f.readLump(dir[1]), bytesOf("0123456789"));
    EXPECT_EQ(f.readLump(dir[2]), bytesOf("abcd"));
    // A marker has size 0, which reads as an empty lump.
    EXPECT_TRUE(f.readLump(dir[0]).empty());
}

TEST_F(WadFileTest, DirectoryBeforeDataAndDataOutOfOrder) {
    WadBuilder b;
    b.lump("A", bytesOf("first")).lump("B", bytesOf("second")).lump("C", bytesOf("third"));
    b.directoryPlace(WadBuilder::DirectoryPlace::beforeData).reverseDataOrder();
    WadFile f = openBytes(b.build());
    const WadHeader h = f.readHeader();
    // 12 is the header's size: the directory follows it directly.
    EXPECT_EQ(h.directoryOffset, 12);
    const auto dir = f.readDirectory(h);
    ASSERT_EQ(dir.size(), 3u);
    // Shows that the data really lies in reverse. The lumps still read correctly, because each is
    // found by its own offset and not by its place in the directory.
    EXPECT_GT(dir[0].offset, dir[2].offset);
    EXPECT_EQ(f.readLump(dir[0]), bytesOf("first"));
    EXPECT_EQ(f.readLump(dir[1]), bytesOf("second"));
    EXPECT_EQ(f.readLump(dir[2]), bytesOf("third"));
}

// The magic is handed through as it stands and does not affect how the directory or lumps are
// read.
TEST_F(WadFileTest, AnyMagicIsReadAlike) {
    WadBuilder b;
    b.magic("JUNK").lump("THINGS", bytesOf("xyz"));
    WadFile f = openBytes(b.build());
    const WadHeader h = f.readHeader();
    EXPECT_EQ(0, std::memcmp(h.magic, "JUNK", 4));
    const auto dir = f.readDirectory(h);
    ASSERT_EQ(dir.size(), 1u);
    EXPECT_EQ(f.readLump(dir[0]), bytesOf("xyz"));
}

TEST_F(WadFileTest, MarkerOffsetIsKeptAndIgnored) {
    WadBuilder b;
    b.markerAt("MAP01", 0x7FFFFFF0).lump("THINGS", bytesOf("t"));
    WadFile f = openBytes(b.build());
    const auto dir = f.readDirectory(f.readHeader());
    EXPECT_EQ(dir[0].offset, 0x7FFFFFF0);
    // The offset lies far past the end of this file, but a size of 0 returns before any read uses
    // it.
    EXPECT_TRUE(f.readLump(dir[0]).empty());
}

// Hostile headers and entries: each must read without crashing, hanging or
// reserving memory beyond the file's size; what the file lacks reads as zero.
struct HostileCase {
    const char* name;
    // Written in every case, so it has no "keep" value.
    int32_t lumpCount;
    int32_t directoryOffset;  // -1: keep the builder's
    int32_t lumpOffset;       // -1: keep; applied to entry 0
    int32_t lumpSize;         // -1: keep
    // The count after limiting, not the number of intact entries.
    size_t expectedEntries;
    size_t expectedLumpBytes;  // of entry 0, when there is one
};

TEST_F(WadFileTest, HostileHeadersAndEntriesAreBounded) {
    WadBuilder b;
    b.lump("THINGS", bytesOf("0123456789")).lump("LINEDEFS", bytesOf("abcdefghijklmn"));
    // Kept unchanged as the template for every case.
    const std::vector<uint8_t> good = b.build();
    // Header bytes 8 to 11 hold the directory offset.
    const int32_t goodDirectory = readInt32(good.data() + 8);
    const size_t fileSize = good.size();
    // Counts and sizes are limited, offsets are not. A directory at 1 << 30 still gives 2 entries,
    // all zeros, and a lump there still gives its 10 bytes. At offset -8, entry 0 takes 8 zero
    // bytes as its offset and size, so it is empty. A lump at offset -3 starts with 3 zeros,
    // followed by the first 7 bytes of the file.
    const HostileCase cases[] = {
        {"negativeLumpCount", -5, -1, -1, -1, 0, 0},
        {"hugeLumpCount", 0x7FFFFFFF, -1, -1, -1, fileSize / 16, 10},
        {"directoryPastEndOfFile", 2, 1 << 30, -1, -1, 2, 0},
        {"directoryPartlyPastEnd", 4, -1, -1, -1, 4, 10},
        {"negativeDirectoryOffset", 2, -8, -1, -1, 2, 0},
        {"lumpPastEndOfFile", 2, -1, 1 << 30, -1, 2, 10},
        {"lumpPartlyPastEnd", 2, -1, static_cast<int32_t>(fileSize - 4), -1, 2, 10},
        {"negativeLumpSize", 2, -1, -1, -100, 2, 0},
        {"hugeLumpSize", 2, -1, -1, 0x7FFFFFFF, 2, fileSize},
        {"negativeLumpOffset", 2, -1, -3, -1, 2, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy, so that one case's changes do not carry over into the next.
        std::vector<uint8_t> bytes = good;
        writeInt32(bytes.data() + 4, c.lumpCount);
        const int32_t dirOffset = c.directoryOffset == -1 ? goodDirectory : c.directoryOffset;
        writeInt32(bytes.data() + 8, dirOffset);
        // Entry 0 is changed where the builder put it, even when the header now points elsewhere.
        // Its offset comes first and its size 4 bytes later.
        if (c.lumpOffset != -1) writeInt32(bytes.data() + goodDirectory, c.lumpOffset);
        if (c.lumpSize != -1) writeInt32(bytes.data() + goodDirectory + 4, c.lumpSize);
        WadFile f = openBytes(bytes);
        const WadHeader h = f.readHeader();
        const auto dir = f.readDirectory(h);
        ASSERT_EQ(dir.size(), c.expectedEntries);
        for (const auto& e : dir) {
            const auto data = f.readLump(e);
            EXPECT_LE(data.size(), fileSize);
        }
        // With a moved directory, entry 0 is no longer the builder's, so its lump size is compared
        // only when the directory stayed in place.
        if (!dir.empty() && dirOffset == goodDirectory) {
            EXPECT_EQ(f.readLump(dir[0]).size(), c.expectedLumpBytes);
        }
    }
}

TEST_F(WadFileTest, EntriesPastTheEndReadAsZero) {
    WadBuilder b;
    b.lump("THINGS", bytesOf("0123456789012345678901234567890"));
    std::vector<uint8_t> bytes = b.build();
    // The 12-byte header, 31 data bytes and one 16-byte entry make at least 59 bytes, and 59 / 16
    // = 3, so the limit lets a count of 3 through.
    writeInt32(bytes.data() + 4, 3);  // the file holds one entry (but room for 3)
    WadFile f = openBytes(bytes);
    const auto dir = f.readDirectory(f.readHeader());
    ASSERT_EQ(dir.size(), 3u);
    EXPECT_TRUE(lumpNameEquals(dir[0].name, "THINGS"));
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(dir[i].offset, 0);
        EXPECT_EQ(dir[i].size, 0);
        EXPECT_EQ(lumpNameString(dir[i].name), "");
    }
}

TEST_F(WadFileTest, LumpPartlyPastTheEndKeepsWhatIsThereAndZeroFills) {
    WadBuilder b;
    b.lump("THINGS", bytesOf("0123456789"));
    std::vector<uint8_t> bytes = b.build();
    const int32_t dirOffset = readInt32(bytes.data() + 8);
    // The lump now starts 4 bytes before the end of the file and claims 10.
    writeInt32(bytes.data() + dirOffset, static_cast<int32_t>(bytes.size() - 4));
    WadFile f = openBytes(bytes);
    const auto dir = f.readDirectory(f.readHeader());
    const auto data = f.readLump(dir[0]);
    ASSERT_EQ(data.size(), 10u);
    // The first 4 bytes come from the file's tail, compared with the bytes as changed above.
    EXPECT_EQ(0, std::memcmp(data.data(), bytes.data() + bytes.size() - 4, 4));
    for (size_t i = 4; i < 10; ++i) EXPECT_EQ(data[i], 0);
}

// A missing file and a folder are refused at opening, but a file that is too short opens and reads
// as an empty WAD.
TEST_F(WadFileTest, ShortAndMissingFiles) {
    WadFile missing;
    EXPECT_FALSE(missing.open(temp.file("absent.wad")));
    // Opening a folder read-only can succeed on POSIX systems, so adopt refuses it by its file
    // type.
    EXPECT_FALSE(missing.open(temp.path()));  // a folder is not a WAD
    WadFile f = openBytes({'P', 'W', 'A'});   // shorter than a header
    const WadHeader h = f.readHeader();
    // The fourth byte is not in the file and reads as zero, as do the count and the directory
    // offset.
    EXPECT_EQ(0, std::memcmp(h.magic, "PWA\0", 4));
    EXPECT_EQ(h.lumpCount, 0);
    EXPECT_TRUE(f.readDirectory(h).empty());
}

}  // namespace
