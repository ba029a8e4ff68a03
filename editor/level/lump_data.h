// One lump of the level being edited. The base class holds a lump that the
// editor does not interpret (markers, node lumps, anything else in the
// level's range) as the bytes it was read with; the five record arrays hold
// decoded records. `write` and `writtenSize` are the family's virtual
// operations: a save knows the whole file's size before it writes a byte.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "base/output_file.h"
#include "wad/records.h"
#include "wad/wad_format.h"

// Record indexes are 16-bit, so an array holds at most this many records.
constexpr int16_t maxRecords = INT16_MAX;
// Free slots a record array gets when it is made, and again each time an add
// finds none left.
constexpr int16_t recordHeadroom = 200;

// Test seam: when >= 0, a lump needing more bytes than this cannot have its
// memory, as if the allocation failed. -1 (the default) is off.
extern int64_t lumpMemoryLimit;
void resetLumpMemorySeam();
// Throws std::bad_alloc when a block of `bytes` cannot be had (the seam).
void reserveLumpMemory(size_t bytes);

// A lump's bytes as read: a stretch of a block that lumps naming the same
// bytes of their file share, so that no directory can make the level hold
// more than a few copies of its file.
struct LumpBytes {
    std::shared_ptr<const std::vector<uint8_t>> block;
    size_t offset = 0;
    size_t length = 0;

    // A block of its own holding `bytes`.
    static LumpBytes own(std::vector<uint8_t> bytes);
    std::span<const uint8_t> view() const {
        return block ? std::span<const uint8_t>(block->data() + offset, length) : std::span<const uint8_t>{};
    }
};

class LumpData {
public:
    LumpData() = default;  // an empty lump: no bytes
    explicit LumpData(LumpBytes bytes);
    // A record lump kept as its bytes, because another lump of its type in
    // the range is the one edited: only its whole records are kept, and it is
    // written as a record array is, always placed (even when empty).
    LumpData(LumpBytes bytes, size_t recordBytes);
    virtual ~LumpData() = default;
    LumpData(const LumpData&) = delete;
    LumpData& operator=(const LumpData&) = delete;

    // Writes the lump at the file's current position and brings its directory
    // entry up to date. A lump held as bytes is written only when its entry
    // has a size; an entry of size 0 or less (a marker) keeps its offset and
    // size, whatever they hold.
    virtual void write(OutputFile& file, LumpEntry& entry) const;
    // The number of bytes write() puts in the file for `entry`.
    virtual int64_t writtenSize(const LumpEntry& entry) const;

    std::span<const uint8_t> bytes() const { return data_.view(); }

private:
    LumpBytes data_;
    bool recordLump_ = false;
};

// An array of one record type. It has room for `count` + `spare` records;
// when an add finds no spare slot the room grows by the headroom again, so
// the only limit is the 16-bit index. A record is reached only through at(),
// which refuses an index outside the array, so an index read from a file
// (a linedef naming vertex 30000 of 10) can never reach outside it.
template <class R>
class RecordArray : public LumpData {
public:
    RecordArray() : RecordArray(std::vector<R>{}) {}
    // The records of a lump. The caller keeps to maxRecords.
    explicit RecordArray(std::vector<R> records) : records_(std::move(records)) {
        spare_ = headroomAt(count());
        reserveLumpMemory((records_.size() + static_cast<size_t>(spare_)) * recordSize<R>);
        records_.reserve(records_.size() + static_cast<size_t>(spare_));
    }

    // Sets the entry's offset to the current position and its size to
    // count x record size, and writes the records (nothing when count is 0).
    void write(OutputFile& file, LumpEntry& entry) const override {
        const std::vector<uint8_t> out = encodeRecords(records_);
        entry.offset = static_cast<int32_t>(file.position());
        entry.size = static_cast<int32_t>(out.size());
        file.write(out.data(), out.size());
    }
    int64_t writtenSize(const LumpEntry&) const override {
        return static_cast<int64_t>(records_.size()) * static_cast<int64_t>(recordSize<R>);
    }

    int16_t count() const { return static_cast<int16_t>(records_.size()); }
    int16_t spare() const { return spare_; }
    bool isFull() const { return count() == maxRecords; }

    // The record at index i, or nullptr when i is outside the array. The
    // pointer is good until the next add or removal.
    R* at(int i) { return i >= 0 && i < count() ? &records_[static_cast<size_t>(i)] : nullptr; }
    const R* at(int i) const { return i >= 0 && i < count() ? &records_[static_cast<size_t>(i)] : nullptr; }
    std::span<R> records() { return records_; }
    std::span<const R> records() const { return records_; }

    // Writes the record into slot count and returns its index; -1 when the
    // array is full.
    int16_t add(const R& record) {
        if (isFull()) return -1;
        if (spare_ == 0) grow();
        records_.push_back(record);
        --spare_;
        return static_cast<int16_t>(count() - 1);
    }

    // Move-last removal: the last record is copied over record i, so the
    // array never has a hole. Returns the old index of the record that moved
    // (the caller re-points references to it), or -1 when none moved.
    // An index outside the array changes nothing.
    int16_t remove(int i) {
        if (!at(i)) return -1;
        const int16_t last = static_cast<int16_t>(count() - 1);
        if (i < last) records_[static_cast<size_t>(i)] = records_.back();
        records_.pop_back();
        ++spare_;
        return i < last ? last : static_cast<int16_t>(-1);
    }

private:
    static int16_t headroomAt(int16_t used) {
        return static_cast<int16_t>(std::min<int>(recordHeadroom, maxRecords - used));
    }
    void grow() {
        const int16_t more = headroomAt(count());
        reserveLumpMemory((records_.size() + static_cast<size_t>(more)) * recordSize<R>);
        records_.reserve(records_.size() + static_cast<size_t>(more));
        spare_ = more;
    }

    std::vector<R> records_;
    int16_t spare_ = 0;
};

using ThingArray = RecordArray<Thing>;
using VertexArray = RecordArray<Vertex>;
using LinedefArray = RecordArray<Linedef>;
using SidedefArray = RecordArray<Sidedef>;
using SectorArray = RecordArray<Sector>;
