/*
 * Holds the one level and its save name, empties them, and fills header and directory from a WAD
 * at start-up.
 */
#include "editor/level/level.h"

#include "editor/state/view_state.h"
#include "wad/wad_file.h"

Level level;
std::string currentFileName;

void resetLevel() {
    level.lumps.clear();
    level.directory.clear();
    level.firstEntry = level.endEntry = 0;
    // These pointed into the lumps released above, so they must not outlive them.
    level.things = nullptr;
    level.vertexes = nullptr;
    level.linedefs = nullptr;
    level.sidedefs = nullptr;
    level.sectors = nullptr;
    resetViewState();
    currentFileName.clear();
}

bool readIwadDirectory(const std::string& gameWadPath) {
    WadFile file;
    if (!file.open(gameWadPath)) return false;
    level.header = file.readHeader();
    level.directory = file.readDirectory(level.header);
    return true;
}
