// Reading a WAD file: header, directory and lumps.
//
// Files are not validated, but nothing in them can make the reader crash,
// hang or reserve unbounded memory:
//  - bytes that the file does not hold (past its end, before its start) read
//    as zeros, as a short read leaves them;
//  - a directory count below 0 reads as 0, and one larger than the file could
//    hold (file size / 16) is limited to that;
//  - a lump size of 0 or less means no data; a size larger than the file is
//    limited to the file's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "wad/wad_format.h"

class WadFile {
public:
    WadFile() = default;
    ~WadFile();
    WadFile(WadFile&& other) noexcept;
    WadFile& operator=(WadFile&& other) noexcept;
    WadFile(const WadFile&) = delete;
    WadFile& operator=(const WadFile&) = delete;

    // Opens read-only. False when the file cannot be opened.
    bool open(const std::string& path);
    // Takes over an open descriptor (the fuzzer hands in a memory file).
    bool adopt(int fd);
    bool isOpen() const { return fd_ >= 0; }
    int64_t fileSize() const { return size_; }

    // Reads count bytes at offset. Bytes the file does not hold are zero.
    // Returns how many bytes came from the file.
    size_t readAt(int64_t offset, void* buffer, size_t count) const;

    WadHeader readHeader() const;
    std::vector<LumpEntry> readDirectory(const WadHeader& header) const;
    std::vector<uint8_t> readLump(const LumpEntry& entry) const;

    // The number of directory entries that readDirectory gives for a count.
    size_t directoryLimit(int32_t lumpCount) const;
    // The number of bytes that readLump gives for a size.
    size_t lumpLimit(int32_t size) const;

private:
    int fd_ = -1;
    int64_t size_ = 0;
};
