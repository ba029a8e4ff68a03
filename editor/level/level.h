// The level being edited: one object per lump of the level's directory range,
// in directory order, with the header and directory of the file it came from.
// One Level exists for the whole run of the editor.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editor/level/lump_data.h"
#include "wad/wad_format.h"

struct Level {
    // The header and directory of the file last read, or of the new level;
    // rewritten by saving. From start-up until the first New or Open they
    // hold the game's main WAD (readIwadDirectory).
    WadHeader header{};
    std::vector<LumpEntry> directory;
    // The level's range of directory entries, [firstEntry, endEntry).
    // endEntry is used only while loading.
    int firstEntry = 0;
    int endEntry = 0;
    // Entry i stands for directory entry firstEntry + i. The table grows with
    // the range, so a level of any number of entries is held whole.
    std::vector<std::unique_ptr<LumpData>> lumps;
    // The current array of each type, one of the objects in lumps; nullptr
    // when the level has no such lump. When a name occurs more than once in
    // the range, the last occurrence is the current one.
    ThingArray* things = nullptr;
    VertexArray* vertexes = nullptr;
    LinedefArray* linedefs = nullptr;
    SidedefArray* sidedefs = nullptr;
    SectorArray* sectors = nullptr;

    int lumpTotal() const { return static_cast<int>(lumps.size()); }
};

extern Level level;
// The file that Save writes to; empty after New and Open, so the first Save
// asks for a name.
extern std::string currentFileName;

// Releases every lump and the directory, empties the range and the five
// arrays, resets the view and every current index, and empties
// currentFileName. The header is kept. Used before New and Open, at exit,
// and by tests between cases.
void resetLevel();

// Reads the game's main WAD header and directory into the level's header and
// directory (start-up). False when the file cannot be opened.
bool readIwadDirectory(const std::string& gameWadPath);
