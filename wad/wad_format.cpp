/*
 * Converts the 12-byte header and the 16-byte directory entry to and from structs. The fields pass
 * through unchecked, negative values included; WadFile applies the limits.
 */
#include "wad/wad_format.h"

#include <cstring>

#include "base/byte_order.h"

WadHeader decodeWadHeader(const uint8_t* bytes) {
    WadHeader h{};
    std::memcpy(h.magic, bytes, 4);
    h.lumpCount = readInt32(bytes + 4);
    h.directoryOffset = readInt32(bytes + 8);
    return h;
}

void encodeWadHeader(const WadHeader& header, uint8_t* bytes) {
    std::memcpy(bytes, header.magic, 4);
    writeInt32(bytes + 4, header.lumpCount);
    writeInt32(bytes + 8, header.directoryOffset);
}

LumpEntry decodeLumpEntry(const uint8_t* bytes) {
    LumpEntry e{};
    e.offset = readInt32(bytes);
    e.size = readInt32(bytes + 4);
    // The name comes last, after two 4-byte numbers, and keeps its padding.
    std::memcpy(e.name, bytes + 8, 8);
    return e;
}

void encodeLumpEntry(const LumpEntry& entry, uint8_t* bytes) {
    writeInt32(bytes, entry.offset);
    writeInt32(bytes + 4, entry.size);
    std::memcpy(bytes + 8, entry.name, 8);
}
