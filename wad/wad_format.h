// The WAD container's two fixed records: the header and a directory entry.
#pragma once

#include <cstdint>

constexpr int wadHeaderSize = 12;
constexpr int lumpEntrySize = 16;

struct WadHeader {
    char magic[4];            // "PWAD" or "IWAD"; never tested on reading
    int32_t lumpCount;        // number of directory entries
    int32_t directoryOffset;  // file offset of the first entry
};

struct LumpEntry {
    int32_t offset;  // file offset of the first byte; ignored when size <= 0
    int32_t size;    // length in bytes; 0 or less means no data
    char name[8];    // NUL-padded, no terminator at 8 characters
};

WadHeader decodeWadHeader(const uint8_t* bytes);
void encodeWadHeader(const WadHeader& header, uint8_t* bytes);
LumpEntry decodeLumpEntry(const uint8_t* bytes);
void encodeLumpEntry(const LumpEntry& entry, uint8_t* bytes);
