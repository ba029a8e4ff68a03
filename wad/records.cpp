/*
 * Translates each record type between its struct and its bytes in a lump. Every decodeRecord has
 * an encodeRecord with the same offsets, and the two must change together, along with recordSize
 * in the header. Going field by field keeps struct padding out of the format. No function checks a
 * length: the caller supplies a buffer of at least recordSize bytes, as decodeRecords and
 * encodeRecords do.
 */
#include "wad/records.h"

#include <cstring>

#include "base/byte_order.h"

void decodeRecord(const uint8_t* b, Thing& r) {
    r.x = readInt16(b);
    r.y = readInt16(b + 2);
    r.angle = readInt16(b + 4);
    r.type = readInt16(b + 6);
    r.flags = readInt16(b + 8);
}

void encodeRecord(const Thing& r, uint8_t* b) {
    writeInt16(b, r.x);
    writeInt16(b + 2, r.y);
    writeInt16(b + 4, r.angle);
    writeInt16(b + 6, r.type);
    writeInt16(b + 8, r.flags);
}

void decodeRecord(const uint8_t* b, Vertex& r) {
    r.x = readInt16(b);
    r.y = readInt16(b + 2);
}

void encodeRecord(const Vertex& r, uint8_t* b) {
    writeInt16(b, r.x);
    writeInt16(b + 2, r.y);
}

void decodeRecord(const uint8_t* b, Linedef& r) {
    r.startVertex = readInt16(b);
    r.endVertex = readInt16(b + 2);
    r.flags = readInt16(b + 4);
    r.special = readInt16(b + 6);
    r.tag = readInt16(b + 8);
    r.rightSidedef = readInt16(b + 10);
    // Read as signed, so the bytes 0xFF, 0xFF become -1, the value for no side.
    r.leftSidedef = readInt16(b + 12);
}

void encodeRecord(const Linedef& r, uint8_t* b) {
    writeInt16(b, r.startVertex);
    writeInt16(b + 2, r.endVertex);
    writeInt16(b + 4, r.flags);
    writeInt16(b + 6, r.special);
    writeInt16(b + 8, r.tag);
    writeInt16(b + 10, r.rightSidedef);
    writeInt16(b + 12, r.leftSidedef);
}

void decodeRecord(const uint8_t* b, Sidedef& r) {
    r.xOffset = readInt16(b);
    r.yOffset = readInt16(b + 2);
    // All 8 bytes are copied as they are, so a full-length name stays without a terminator.
    std::memcpy(r.upperTexture, b + 4, 8);
    std::memcpy(r.lowerTexture, b + 12, 8);
    std::memcpy(r.middleTexture, b + 20, 8);
    // 4 bytes of offsets and three 8-byte names put this at 28.
    r.sector = readInt16(b + 28);
}

void encodeRecord(const Sidedef& r, uint8_t* b) {
    writeInt16(b, r.xOffset);
    writeInt16(b + 2, r.yOffset);
    std::memcpy(b + 4, r.upperTexture, 8);
    std::memcpy(b + 12, r.lowerTexture, 8);
    std::memcpy(b + 20, r.middleTexture, 8);
    writeInt16(b + 28, r.sector);
}

void decodeRecord(const uint8_t* b, Sector& r) {
    r.floorHeight = readInt16(b);
    r.ceilingHeight = readInt16(b + 2);
    std::memcpy(r.floorFlat, b + 4, 8);
    std::memcpy(r.ceilingFlat, b + 12, 8);
    // 4 bytes of heights and two 8-byte names put this at 20.
    r.lightLevel = readInt16(b + 20);
    r.special = readInt16(b + 22);
    r.tag = readInt16(b + 24);
}

void encodeRecord(const Sector& r, uint8_t* b) {
    writeInt16(b, r.floorHeight);
    writeInt16(b + 2, r.ceilingHeight);
    std::memcpy(b + 4, r.floorFlat, 8);
    std::memcpy(b + 12, r.ceilingFlat, 8);
    writeInt16(b + 20, r.lightLevel);
    writeInt16(b + 22, r.special);
    // The last field: 24 + 2 gives the record size of 26.
    writeInt16(b + 24, r.tag);
}
