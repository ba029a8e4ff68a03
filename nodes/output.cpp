#include "nodes/output.h"

#include <cstring>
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

std::vector<uint8_t> blockmapBytes() {
    std::vector<uint8_t> out(8);
    writeInt16(out.data(), blockmapHeader.originX);
    writeInt16(out.data() + 2, blockmapHeader.originY);
    writeInt16(out.data() + 4, blockmapHeader.columns);
    writeInt16(out.data() + 6, blockmapHeader.rows);
    out.reserve(8 + 2 * (blockmapOffsets.size() + blockmapLists.size()));
    for (const auto* words : {&blockmapOffsets, &blockmapLists}) {
        for (const uint16_t word : *words) {
            out.push_back(static_cast<uint8_t>(word));
            out.push_back(static_cast<uint8_t>(word >> 8));
        }
    }
    return out;
}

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
    uint8_t header[wadHeaderSize];
    encodeWadHeader({{inputHeader.magic[0], inputHeader.magic[1], inputHeader.magic[2], inputHeader.magic[3]},
                     11,
                     static_cast<int32_t>(outputLayout.directoryOffset)},
                    header);
    out.write(header, sizeof header);
    auto put = [&out](const std::vector<uint8_t>& bytes) { out.write(bytes.data(), bytes.size()); };
    put(things);
    put(encodeRecords(linedefs));
    put(encodeRecords(sidedefs));
    put(encodeRecords(vertexes));
    put(encodeRecords(segs));
    put(encodeRecords(subsectors));
    put(encodeRecords(nodes));
    put(sectors);
    const std::vector<uint8_t> zeros(64 * 1024, 0);
    for (int64_t left = outputLayout.rejectSize; left > 0; left -= static_cast<int64_t>(zeros.size()))
        out.write(zeros.data(), static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(zeros.size()))));
    put(blockmapBytes());
    for (const LumpEntry& e : outputLayout.directory) {
        uint8_t bytes[lumpEntrySize];
        encodeLumpEntry(e, bytes);
        out.write(bytes, sizeof bytes);
    }
    if (!out.commit())
        fatalError("Could not write output PWAD file %s (%s)", out.target().c_str(), out.error().c_str());
}
