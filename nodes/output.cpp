#include "nodes/output.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "base/byte_order.h"
#include "nodes/blockmap.h"
#include "nodes/services.h"
#include "nodes/tables.h"
#include "wad/lump_name.h"

OutputLayout outputLayout;

void resetOutputLayout() { outputLayout = {}; }

namespace {

// The entry just before the level's first lump is its marker; the level's
// names are the input's own when its entries follow the game's order, and the
// game's names otherwise (so a lump is never listed under another's name).
void makeDirectory() {
    const int32_t marker = firstLevelEntry - 1;
    if (marker < 0) fatalError("No level marker before the level's lumps");
    LumpEntry m = inputDirectory[static_cast<size_t>(marker)];
    if (m.size > 0) m.size = 0;  // a marker's data is not copied
    outputLayout.directory[0] = m;
    bool gameOrder = static_cast<size_t>(marker) + 10 < inputDirectory.size();
    for (int k = 0; gameOrder && k < 10; ++k)
        gameOrder = lumpNameEquals(inputDirectory[static_cast<size_t>(marker + 1 + k)].name, levelLumpOrder[k]);
    for (int k = 0; k < levelLumpCount; ++k) {
        LumpEntry& e = outputLayout.directory[static_cast<size_t>(k + 1)];
        if (gameOrder)
            std::memcpy(e.name, inputDirectory[static_cast<size_t>(marker + 1 + k)].name, lumpNameLength);
        else
            setLumpName(e.name, levelLumpOrder[k]);
    }
}

// Places lump k (0 = THINGS) at `position` and moves past it.
void placeLump(int64_t& position, int k, int64_t size) {
    if (position + size > outputFileSizeLimit) fatalError("Output PWAD file too large");
    LumpEntry& e = outputLayout.directory[static_cast<size_t>(k + 1)];
    e.offset = static_cast<int32_t>(position);
    e.size = static_cast<int32_t>(size);
    position += size;
}

void encodeBox(const BoundingBox& box, uint8_t* b) {
    writeInt16(b, box.top);
    writeInt16(b + 2, box.bottom);
    writeInt16(b + 4, box.left);
    writeInt16(b + 6, box.right);
}

}  // namespace

void encodeRecord(const Seg& s, uint8_t* b) {
    writeInt16(b, s.startVertex);
    writeInt16(b + 2, s.endVertex);
    writeUint16(b + 4, s.angle);
    writeInt16(b + 6, s.linedef);
    writeInt16(b + 8, s.direction);
    writeInt16(b + 10, s.offset);
}

void encodeRecord(const Subsector& s, uint8_t* b) {
    writeInt16(b, s.segCount);
    writeInt16(b + 2, s.firstSeg);
}

void encodeRecord(const Node& n, uint8_t* b) {
    writeInt16(b, n.x);
    writeInt16(b + 2, n.y);
    writeInt16(b + 4, n.dx);
    writeInt16(b + 6, n.dy);
    encodeBox(n.rightBox, b + 8);
    encodeBox(n.leftBox, b + 16);
    writeUint16(b + 24, n.rightChild);
    writeUint16(b + 26, n.leftChild);
}

namespace {

// Gathers the output in memory and hands it to the file in large writes: a
// small level's file goes out in one write instead of one per lump and one
// per directory entry. Bytes are encoded straight into the buffer.
class OutputWriter {
public:
    OutputWriter(OutputFile& out, int64_t fileSize)
        : out_(out),
          capacity_(static_cast<size_t>(std::clamp<int64_t>(fileSize, 256, 256 * 1024))),
          buffer_(new uint8_t[capacity_]) {}

    // Room for `count` bytes (at most a record or entry) at the end of the buffer.
    uint8_t* take(size_t count) {
        if (capacity_ - used_ < count) flush();
        uint8_t* at = buffer_.get() + used_;
        used_ += count;
        return at;
    }
    void put(const uint8_t* bytes, size_t count) {
        while (count > 0) {
            if (used_ == capacity_) flush();
            const size_t n = std::min(count, capacity_ - used_);
            std::memcpy(buffer_.get() + used_, bytes, n);
            used_ += n;
            bytes += n;
            count -= n;
        }
    }
    void putZeros(int64_t count) {
        while (count > 0) {
            if (used_ == capacity_) flush();
            const size_t n = static_cast<size_t>(std::min<int64_t>(count, static_cast<int64_t>(capacity_ - used_)));
            std::memset(buffer_.get() + used_, 0, n);
            used_ += n;
            count -= static_cast<int64_t>(n);
        }
    }
    template <class R>
    void putRecords(const std::vector<R>& records) {
        for (const R& r : records) encodeRecord(r, take(recordSize<R>));
    }
    void putWords(const std::vector<uint16_t>& words) {
        for (const uint16_t word : words) writeUint16(take(2), word);
    }
    // A failed write is remembered by the file and reported by its commit.
    void flush() {
        out_.write(buffer_.get(), used_);
        used_ = 0;
    }

private:
    OutputFile& out_;
    size_t capacity_;
    std::unique_ptr<uint8_t[]> buffer_;  // not zero-filled: every byte is written before it is sent
    size_t used_ = 0;
};

}  // namespace

int64_t rejectSize(int64_t count) { return (count * count + 7) / 8; }

void layOutOutput() {
    makeDirectory();
    int64_t position = wadHeaderSize;
    placeLump(position, 0, static_cast<int64_t>(things.size()));
    placeLump(position, 1, static_cast<int64_t>(linedefs.size()) * recordSize<Linedef>);
    placeLump(position, 2, static_cast<int64_t>(sidedefs.size()) * recordSize<Sidedef>);
    print("\nFound %lu used vertices\n", static_cast<unsigned long>(vertexes.size()));
    placeLump(position, 3, static_cast<int64_t>(vertexes.size()) * recordSize<Vertex>);
    placeLump(position, 4, static_cast<int64_t>(segs.size()) * recordSize<Seg>);
    placeLump(position, 5, static_cast<int64_t>(subsectors.size()) * recordSize<Subsector>);
    placeLump(position, 6, static_cast<int64_t>(nodes.size()) * recordSize<Node>);
    placeLump(position, 7, static_cast<int64_t>(sectors.size()));
    outputLayout.rejectSize = rejectSize(sectorCount);
    placeLump(position, 8, outputLayout.rejectSize);
    const int64_t listBytes = buildBlockmap();
    placeLump(position, 9, 8 + 2 * static_cast<int64_t>(blockmapOffsets.size()) + listBytes);
    // The writer's limit: offsets and sizes are int32.
    if (position + 11 * lumpEntrySize > outputFileSizeLimit) fatalError("Output PWAD file too large");
    outputLayout.directoryOffset = position;
    outputLayout.fileSize = position + 11 * lumpEntrySize;
}

void writeOutput(OutputFile& out) {
    OutputWriter writer(out, outputLayout.fileSize);
    encodeWadHeader({{inputHeader.magic[0], inputHeader.magic[1], inputHeader.magic[2], inputHeader.magic[3]},
                     11,
                     static_cast<int32_t>(outputLayout.directoryOffset)},
                    writer.take(wadHeaderSize));
    writer.put(things.data(), things.size());
    writer.putRecords(linedefs);
    writer.putRecords(sidedefs);
    writer.putRecords(vertexes);
    writer.putRecords(segs);
    writer.putRecords(subsectors);
    writer.putRecords(nodes);
    writer.put(sectors.data(), sectors.size());
    writer.putZeros(outputLayout.rejectSize);
    uint8_t* header = writer.take(8);
    writeInt16(header, blockmapHeader.originX);
    writeInt16(header + 2, blockmapHeader.originY);
    writeInt16(header + 4, blockmapHeader.columns);
    writeInt16(header + 6, blockmapHeader.rows);
    writer.putWords(blockmapOffsets);
    writer.putWords(blockmapLists);
    for (const LumpEntry& e : outputLayout.directory) encodeLumpEntry(e, writer.take(lumpEntrySize));
    writer.flush();
    if (!out.commit())
        fatalError("Could not write output PWAD file %s (%s)", out.target().c_str(), out.error().c_str());
}
