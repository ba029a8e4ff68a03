/*
 * Checks the comparing, storing and reading of 8-byte lump names on small in-memory fields. Two
 * tests walk a table of cases and build a Field for each row, so that the functions see the same
 * NUL padding as in a directory entry. The others pin what happens to names longer than the field.
 */
#include "wad/lump_name.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// An 8-byte name field as it lies in a directory entry.
struct Field {
    char bytes[8];
    // n must be at most 8. Clearing first leaves NULs behind a shorter name, and a full 8-byte
    // name gets no terminator.
    explicit Field(const char* raw, size_t n) {
        std::memset(bytes, 0, 8);
        std::memcpy(bytes, raw, n);
    }
};

struct EqualsCase {
    const char* stored;
    size_t storedLength;  // bytes of the field that are set (rest NUL)
    const char* wanted;
    bool equal;
};

TEST(LumpName, EqualsFollowsTheTerminatorRule) {
    const EqualsCase cases[] = {
        {"THINGS", 6, "THINGS", true},     {"THINGSX", 7, "THINGS", false},  // further letters after the wanted name
        {"things", 6, "THINGS", false},                                      // case is significant
        {"VERTEXES", 8, "VERTEXES", true},                                   // 8 characters, no terminator in the file
        {"LINEDEFS", 8, "LINEDEFS", true}, {"SIDEDEFS", 8, "SIDEDEFS", true},
        {"SSECTORS", 8, "SSECTORS", true}, {"BLOCKMAP", 8, "BLOCKMAP", true},
        {"VERTEXES", 8, "VERTEXE", false},  // wanted ends before the field does
        {"THING", 5, "THINGS", false},     {"", 0, "", true},
        {"MAP01", 5, "MAP01", true},       {"MAP01", 5, "MAP1", false},
    };
    for (const auto& c : cases) {
        // For "THING" against "THINGS" the sixth byte decides: the field's NUL padding differs
        // from 'S'.
        Field f(c.stored, c.storedLength);
        EXPECT_EQ(lumpNameEquals(f.bytes, c.wanted), c.equal) << c.stored << " vs " << c.wanted;
    }
}

TEST(LumpName, WantedNameLongerThanEightComparesEightBytes) {
    Field f("VERTEXES", 8);
    // Eight equal characters end the comparison, so the trailing XYZ is not looked at.
    EXPECT_TRUE(lumpNameEquals(f.bytes, "VERTEXESXYZ"));
}

// The prefix is a plain byte test: "MAPINFO" matches "MAP" just as "MAP01" does, while "TEXTUR"
// fails because its seventh byte is NUL.
TEST(LumpName, PrefixMatchesAnyNameBeginningWithIt) {
    struct {
        const char* stored;
        size_t length;
        const char* prefix;
        int n;
        bool match;
    } const cases[] = {
        {"MAP01", 5, "MAP", 3, true},        {"MAP32", 5, "MAP", 3, true},        {"MAPINFO", 7, "MAP", 3, true},
        {"MAP", 3, "MAP", 3, true},          {"map01", 5, "MAP", 3, false},       {"E1M1", 4, "MAP", 3, false},
        {"TEXTURE1", 8, "TEXTURE", 7, true}, {"TEXTURE2", 8, "TEXTURE", 7, true}, {"TEXTURES", 8, "TEXTURE", 7, true},
        {"TEXTUR", 6, "TEXTURE", 7, false},
    };
    for (const auto& c : cases) {
        Field f(c.stored, c.length);
        EXPECT_EQ(lumpNameHasPrefix(f.bytes, c.prefix, c.n), c.match) << c.stored;
    }
}

TEST(LumpName, SetAndReadBack) {
    char field[8];
    // Starts from non-zero bytes, so padding that was not written would show up as 'x'.
    std::memset(field, 'x', 8);
    setLumpName(field, "SEGS");
    EXPECT_EQ(0, std::memcmp(field, "SEGS\0\0\0\0", 8));
    EXPECT_EQ(lumpNameString(field), "SEGS");
    setLumpName(field, "SSECTORSLONG");
    EXPECT_EQ(0, std::memcmp(field, "SSECTORS", 8));
    EXPECT_EQ(lumpNameString(field), "SSECTORS");
}

}  // namespace
