#include "editor/level/lump_data.h"

#include <new>

int64_t lumpMemoryLimit = -1;

void resetLumpMemorySeam() { lumpMemoryLimit = -1; }

void reserveLumpMemory(size_t bytes) {
    if (lumpMemoryLimit >= 0 && bytes > static_cast<uint64_t>(lumpMemoryLimit)) throw std::bad_alloc();
}

LumpData::LumpData(std::vector<uint8_t> bytes) : data_(std::move(bytes)) { reserveLumpMemory(data_.size()); }

void LumpData::write(OutputFile& file, LumpEntry& entry) const {
    if (entry.size <= 0) return;
    // The bytes held are the bytes read: the entry's size, or less when the
    // entry claimed more than its file held.
    entry.offset = static_cast<int32_t>(file.position());
    entry.size = static_cast<int32_t>(data_.size());
    file.write(data_.data(), data_.size());
}

int64_t LumpData::writtenSize(const LumpEntry& entry) const {
    return entry.size <= 0 ? 0 : static_cast<int64_t>(data_.size());
}
