// Builds WAD files in memory for tests: lumps with names and bytes, the
// directory before or after the data, any magic, and hand-made faults.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "wad/records.h"

class WadBuilder {
public:
    enum class DirectoryPlace { afterData, beforeData };

    WadBuilder& magic(const char* fourLetters);
    WadBuilder& lump(const char* name, std::vector<uint8_t> data);
    WadBuilder& marker(const char* name) { return lump(name, {}); }
    // A marker with a given offset field (readers must ignore it).
    WadBuilder& markerAt(const char* name, int32_t offset);
    WadBuilder& directoryPlace(DirectoryPlace place);
    // Writes the lump data in reverse directory order.
    WadBuilder& reverseDataOrder(bool on = true);

    std::vector<uint8_t> build() const;
    void writeTo(const std::string& path) const;

private:
    struct Lump {
        char name[8];
        std::vector<uint8_t> data;
        bool fixedOffset = false;
        int32_t offset = 0;
    };
    char magic_[4] = {'P', 'W', 'A', 'D'};
    std::vector<Lump> lumps_;
    DirectoryPlace place_ = DirectoryPlace::afterData;
    bool reverse_ = false;
};

// The five level lumps from records, for building level fixtures.
struct LevelRecords {
    std::vector<Thing> things;
    std::vector<Vertex> vertexes;
    std::vector<Linedef> linedefs;
    std::vector<Sidedef> sidedefs;
    std::vector<Sector> sectors;
};

// Adds a level in the game's order: marker, THINGS, LINEDEFS, SIDEDEFS,
// VERTEXES, SEGS, SSECTORS, NODES, SECTORS, REJECT, BLOCKMAP (the node lumps
// empty).
void addLevel(WadBuilder& wad, const char* marker, const LevelRecords& level);

std::vector<uint8_t> readFileBytes(const std::string& path);
void writeFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// A fresh, empty temporary folder, removed when the object dies.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};
