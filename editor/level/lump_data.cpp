/*
 * Keeps a lump's bytes as a stretch of a block that may be shared. A save totals writtenSize()
 * over the lumps before it calls write() on each, so the two must agree.
 */
#include "editor/level/lump_data.h"

#include <new>

int64_t lumpMemoryLimit = -1;

void resetLumpMemorySeam() { lumpMemoryLimit = -1; }

void reserveLumpMemory(size_t bytes) {
    if (lumpMemoryLimit >= 0 && bytes > static_cast<uint64_t>(lumpMemoryLimit)) throw std::bad_alloc();
}

LumpBytes LumpBytes::own(std::vector<uint8_t> bytes) {
    // Taken first, because the move below empties the vector.
    const size_t length = bytes.size();
    return {std::make_shared<const std::vector<uint8_t>>(std::move(bytes)), 0, length};
}

LumpData::LumpData(LumpBytes bytes) : data_(std::move(bytes)) { reserveLumpMemory(data_.length); }

LumpData::LumpData(LumpBytes bytes, size_t recordBytes) : data_(std::move(bytes)), recordLump_(true) {
    // Drops a partial record at the end: 25 bytes of 10-byte records leave 20. The block itself
    // stays as it is, since other lumps may share it.
    data_.length -= data_.length % recordBytes;
    reserveLumpMemory(data_.length);
}

void LumpData::write(OutputFile& file, LumpEntry& entry) const {
    if (!recordLump_ && entry.size <= 0) return;
    // The bytes held are the bytes read: the entry's size, or less when the
    // entry claimed more than its file held.
    entry.offset = static_cast<int32_t>(file.position());
    entry.size = static_cast<int32_t>(data_.length);
    file.write(bytes().data(), data_.length);
}

int64_t LumpData::writtenSize(const LumpEntry& entry) const {
    return !recordLump_ && entry.size <= 0 ? 0 : static_cast<int64_t>(data_.length);
}
