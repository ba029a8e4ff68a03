/*
 * Turns the bytes of a WAD file into a BuiltLevel and sums such a level up in one line of text.
 * readBuiltLevel first copies each lump out by name, noting the ones it cannot get, and then cuts
 * the bytes into fixed-size records. Indexes inside the records are not compared with the table
 * sizes here, so a decoded level may still refer to records that do not exist.
 */
#include "tests/support/bsp/built_level.h"

#include <optional>

#include "base/byte_order.h"
#include "wad/lump_name.h"
#include "wad/wad_format.h"

namespace {

// The bytes of the first entry named `name`, or none when there is no such
// entry or its data lies outside the file.
std::optional<std::vector<uint8_t>> findLump(const std::vector<uint8_t>& file, const char* name) {
    if (file.size() < static_cast<size_t>(wadHeaderSize)) return std::nullopt;
    const WadHeader h = decodeWadHeader(file.data());
    const int64_t count = h.lumpCount;
    const int64_t dir = h.directoryOffset;
    for (int64_t i = 0; i < count; ++i) {
        const int64_t at = dir + i * lumpEntrySize;
        // The sums are 64-bit, so large header values do not wrap. An entry that runs past the end
        // of the file stops the search, as later ones lie further on still.
        if (at < 0 || at + lumpEntrySize > static_cast<int64_t>(file.size())) break;
        const LumpEntry e = decodeLumpEntry(file.data() + at);
        if (!lumpNameEquals(e.name, name)) continue;
        // A lump without data counts as found, whatever its offset, so it is not listed as
        // missing.
        if (e.size <= 0) return std::vector<uint8_t>{};
        // The first entry of this name decides: when its data does not fit, no later entry of the
        // same name is tried.
        if (e.offset < 0 || static_cast<int64_t>(e.offset) + e.size > static_cast<int64_t>(file.size()))
            return std::nullopt;
        return std::vector<uint8_t>(file.begin() + e.offset, file.begin() + e.offset + e.size);
    }
    return std::nullopt;
}

CheckedSeg decodeSeg(const uint8_t* p) {
    // The values follow the member order of CheckedSeg, so reordering that struct would change
    // their meaning. Only the last field, the offset, is signed.
    return {readUint16(p),     readUint16(p + 2), readUint16(p + 4),
            readUint16(p + 6), readUint16(p + 8), readInt16(p + 10)};
}

CheckedSubsector decodeSubsector(const uint8_t* p) { return {readUint16(p), readUint16(p + 2)}; }

CheckedBox decodeBox(const uint8_t* p) { return {readInt16(p), readInt16(p + 2), readInt16(p + 4), readInt16(p + 6)}; }

CheckedNode decodeNode(const uint8_t* p) {
    return {readInt16(p),     readInt16(p + 2),  readInt16(p + 4),   readInt16(p + 6),
            decodeBox(p + 8), decodeBox(p + 16), readUint16(p + 24), readUint16(p + 26)};
}

template <class T>
std::vector<T> decodeTable(const std::vector<uint8_t>& bytes, size_t size, T (*decode)(const uint8_t*)) {
    // Whole division drops an incomplete record at the end: 30 bytes of 12-byte records give 2.
    std::vector<T> out(bytes.size() / size);
    for (size_t i = 0; i < out.size(); ++i) out[i] = decode(bytes.data() + i * size);
    return out;
}

}  // namespace

BuiltLevel readBuiltLevel(const std::vector<uint8_t>& pwad) {
    BuiltLevel level;
    // A missing lump is noted once and then handled as empty, so its table simply decodes to no
    // records.
    auto lump = [&](const char* name) {
        auto bytes = findLump(pwad, name);
        if (!bytes) level.missingLumps.push_back(name);
        return bytes.value_or(std::vector<uint8_t>{});
    };
    level.thingBytes = lump("THINGS");
    const auto linedefs = lump("LINEDEFS");
    level.sidedefBytes = lump("SIDEDEFS");
    const auto vertexes = lump("VERTEXES");
    const auto segs = lump("SEGS");
    const auto subsectors = lump("SSECTORS");
    const auto nodes = lump("NODES");
    level.sectorBytes = lump("SECTORS");
    level.rejectBytes = lump("REJECT").size();
    const auto blockmap = lump("BLOCKMAP");

    level.vertexes = decodeRecords<Vertex>(vertexes.data(), vertexes.size());
    level.linedefs = decodeRecords<Linedef>(linedefs.data(), linedefs.size());
    level.sidedefs = decodeRecords<Sidedef>(level.sidedefBytes.data(), level.sidedefBytes.size());
    level.sectors = decodeRecords<Sector>(level.sectorBytes.data(), level.sectorBytes.size());
    level.segs = decodeTable<CheckedSeg>(segs, 12, decodeSeg);
    level.subsectors = decodeTable<CheckedSubsector>(subsectors, 4, decodeSubsector);
    level.nodes = decodeTable<CheckedNode>(nodes, 28, decodeNode);
    level.blockmap = decodeTable<uint16_t>(blockmap, 2, readUint16);
    level.blockmapBytes = blockmap.size();
    return level;
}

std::string builtLevelSummary(const BuiltLevel& level) {
    return "vertexes " + std::to_string(level.vertexes.size()) + " segs " + std::to_string(level.segs.size()) +
           " subsectors " + std::to_string(level.subsectors.size()) + " nodes " + std::to_string(level.nodes.size()) +
           " blockmap " + std::to_string(level.blockmapBytes) + " reject " + std::to_string(level.rejectBytes);
}
