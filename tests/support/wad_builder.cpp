/*
 * Collects lumps in memory and lays them out as a WAD in build(), next to helpers for whole files
 * and temporary folders. The setters return the builder for chaining and only record what is
 * wanted; offsets are worked out in build(), which changes nothing in the builder and can be
 * called again. File helpers throw on failure.
 */
#include "tests/support/wad_builder.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "wad/lump_name.h"
#include "wad/wad_format.h"

WadBuilder& WadBuilder::magic(const char* fourLetters) {
    // Copies exactly four bytes without a terminator, so the argument must have at least four.
    std::memcpy(magic_, fourLetters, 4);
    return *this;
}

WadBuilder& WadBuilder::lump(const char* name, std::vector<uint8_t> data) {
    Lump l;
    setLumpName(l.name, name);
    l.data = std::move(data);
    lumps_.push_back(std::move(l));
    return *this;
}

WadBuilder& WadBuilder::markerAt(const char* name, int32_t offset) {
    marker(name);
    // marker() has just appended the lump, so back() is that one.
    lumps_.back().fixedOffset = true;
    lumps_.back().offset = offset;
    return *this;
}

WadBuilder& WadBuilder::directoryPlace(DirectoryPlace place) {
    place_ = place;
    return *this;
}

WadBuilder& WadBuilder::reverseDataOrder(bool on) {
    reverse_ = on;
    return *this;
}

// With a 12-byte header and 16-byte entries, one lump of 5 bytes gives data at 12 and the
// directory at 17, or the directory at 12 and data at 28; both files have 33 bytes.
std::vector<uint8_t> WadBuilder::build() const {
    const size_t directoryBytes = lumps_.size() * lumpEntrySize;
    std::vector<uint8_t> file(wadHeaderSize);
    size_t directoryOffset = 0;
    if (place_ == DirectoryPlace::beforeData) {
        directoryOffset = file.size();
        file.resize(file.size() + directoryBytes);
    }
    std::vector<LumpEntry> entries(lumps_.size());
    auto placeData = [&](size_t i) {
        const Lump& l = lumps_[i];
        LumpEntry& e = entries[i];
        std::memcpy(e.name, l.name, 8);
        e.size = static_cast<int32_t>(l.data.size());
        // The offset is the file's size before the data is appended, so an empty lump gets the
        // place where the next data will start.
        e.offset = l.fixedOffset ? l.offset : static_cast<int32_t>(file.size());
        file.insert(file.end(), l.data.begin(), l.data.end());
    };
    if (reverse_) {
        // Only the data is laid out backwards; entries[i] still belongs to lumps_[i], so the
        // directory keeps its order.
        for (size_t i = lumps_.size(); i-- > 0;) placeData(i);
    } else {
        for (size_t i = 0; i < lumps_.size(); ++i) placeData(i);
    }
    if (place_ == DirectoryPlace::afterData) {
        directoryOffset = file.size();
        file.resize(file.size() + directoryBytes);
    }
    // Entries are encoded last, once the offsets are known and the vector has stopped growing.
    for (size_t i = 0; i < entries.size(); ++i)
        encodeLumpEntry(entries[i], file.data() + directoryOffset + i * lumpEntrySize);
    WadHeader h{};
    std::memcpy(h.magic, magic_, 4);
    h.lumpCount = static_cast<int32_t>(lumps_.size());
    h.directoryOffset = static_cast<int32_t>(directoryOffset);
    encodeWadHeader(h, file.data());
    return file;
}

void WadBuilder::writeTo(const std::string& path) const { writeFileBytes(path, build()); }

void addLevel(WadBuilder& wad, const char* marker, const LevelRecords& level) {
    wad.marker(marker)
        .lump("THINGS", encodeRecords(level.things))
        .lump("LINEDEFS", encodeRecords(level.linedefs))
        .lump("SIDEDEFS", encodeRecords(level.sidedefs))
        .lump("VERTEXES", encodeRecords(level.vertexes))
        .lump("SEGS", {})
        .lump("SSECTORS", {})
        .lump("NODES", {})
        .lump("SECTORS", encodeRecords(level.sectors))
        .lump("REJECT", {})
        .lump("BLOCKMAP", {});
}

std::vector<uint8_t> readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void writeFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    // mkdtemp replaces the six X characters in place, so the pattern must be a writable string.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/kivtest-XXXXXX";
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // With an error code, a failed removal is ignored instead of throwing from the destructor,
    // which would end the program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}
