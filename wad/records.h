// The five level records, as they lie in their lumps (all fields int16,
// names 8 bytes NUL-padded). Decoded and encoded field by field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The members are in the order of the lump, but the size on disk comes from recordSize, not from
// sizeof.
struct Thing {
    int16_t x, y;
    int16_t angle;  // degrees
    int16_t type;
    int16_t flags;  // ThingFlag bits
};

struct Vertex {
    int16_t x, y;
};

struct Linedef {
    int16_t startVertex, endVertex;
    int16_t flags;  // LinedefFlag bits
    int16_t special;
    int16_t tag;
    // Indexes are signed 16-bit, so the highest is 32767.
    int16_t rightSidedef, leftSidedef;  // -1 = none
};

struct Sidedef {
    int16_t xOffset, yOffset;
    // The lump's order is upper, lower, middle. Like the other names here, this one may fill all 8
    // bytes, so read it with lumpNameString and not as a C string.
    char upperTexture[8];
    char lowerTexture[8];
    char middleTexture[8];
    int16_t sector;  // -1 = not yet assigned
};

struct Sector {
    int16_t floorHeight, ceilingHeight;
    char floorFlat[8];
    char ceilingFlat[8];
    int16_t lightLevel;
    int16_t special;
    int16_t tag;
};

// Each value is a single bit, so they combine with |: 1 | 2 | 4 gives 7.
enum ThingFlag : int16_t {
    thingLevels12 = 1,
    thingLevel3 = 2,
    thingLevels45 = 4,
    thingDeafGuard = 8,
    thingNetworkGame = 16,
};

// Single bits again: impassable and mapped at start together are 1 | 256 = 257.
enum LinedefFlag : int16_t {
    linedefImpassable = 1,
    linedefBlockMonsters = 2,
    linedefTwoSided = 4,
    linedefUpperUnpegged = 8,
    linedefLowerUnpegged = 16,
    linedefSecret = 32,
    linedefSoundproof = 64,
    linedefUnmappable = 128,
    linedefMappedAtStart = 256,
};

// The size of a record in its lump, in bytes. A new record type needs its own specialisation,
// since decodeRecords divides by this value and the general one is 0.
template <class R>
constexpr int recordSize = 0;
template <>
inline constexpr int recordSize<Thing> = 10;
template <>
inline constexpr int recordSize<Vertex> = 4;
template <>
inline constexpr int recordSize<Linedef> = 14;
// Three int16 fields and three names: 6 + 24 = 30.
template <>
inline constexpr int recordSize<Sidedef> = 30;
// Five int16 fields and two names: 10 + 16 = 26.
template <>
inline constexpr int recordSize<Sector> = 26;

// The type of r picks the overload, which lets the templates below serve all five records. The
// bytes must cover a whole record.
void decodeRecord(const uint8_t* bytes, Thing& r);
void decodeRecord(const uint8_t* bytes, Vertex& r);
void decodeRecord(const uint8_t* bytes, Linedef& r);
void decodeRecord(const uint8_t* bytes, Sidedef& r);
void decodeRecord(const uint8_t* bytes, Sector& r);
void encodeRecord(const Thing& r, uint8_t* bytes);
void encodeRecord(const Vertex& r, uint8_t* bytes);
void encodeRecord(const Linedef& r, uint8_t* bytes);
void encodeRecord(const Sidedef& r, uint8_t* bytes);
void encodeRecord(const Sector& r, uint8_t* bytes);

// A lump holds size / recordSize whole records; trailing bytes belong to none.
template <class R>
std::vector<R> decodeRecords(const uint8_t* data, size_t size) {
    // The division rounds down, so a lump shorter than one record gives an empty vector.
    std::vector<R> out(size / recordSize<R>);
    for (size_t i = 0; i < out.size(); ++i) decodeRecord(data + i * recordSize<R>, out[i]);
    return out;
}

template <class R>
std::vector<uint8_t> encodeRecords(const std::vector<R>& records) {
    // Sized in full first, because encodeRecord writes into place and does not grow the vector.
    std::vector<uint8_t> out(records.size() * recordSize<R>);
    for (size_t i = 0; i < records.size(); ++i) encodeRecord(records[i], out.data() + i * recordSize<R>);
    return out;
}
