#include "editor/shell/palette.h"

#include <cstdint>

#include "editor/level/level.h"
#include "editor/settings/shell_state.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "wad/lump_name.h"

namespace {

constexpr int paletteColours = 256;
// The logical palette block: version and count, then 256 entries of red,
// green, blue and flags.
constexpr DWORD paletteBlockSize = 1032;

// Where the game's first palette lies: the PLAYPAL lump of the directory
// read at start-up. -1 when there is none.
LONG playpalOffset() {
    for (const LumpEntry& entry : level.directory)
        if (lumpNameEquals(entry.name, "PLAYPAL")) return entry.offset;
    return -1;
}

// Reads the 768 colour bytes at `offset` into the entries; what the file
// does not hold stays black (the block is zero-filled).
void readColours(HFILE file, LONG offset, PALETTEENTRY* entries) {
    uint8_t colours[paletteColours * 3] = {};
    if (_llseek(file, offset, 0) == offset) _lread(file, colours, sizeof colours);
    for (int i = 0; i < paletteColours; ++i) {
        entries[i].peRed = colours[3 * i];
        entries[i].peGreen = colours[3 * i + 1];
        entries[i].peBlue = colours[3 * i + 2];
        entries[i].peFlags = 0;
    }
}

HPALETTE paletteFromFile(HFILE file, LONG offset) {
    const HGLOBAL block = GlobalAlloc(GHND, paletteBlockSize);
    if (!block) return nullptr;
    auto* logical = static_cast<LOGPALETTE*>(GlobalLock(block));
    HPALETTE palette = nullptr;
    if (logical) {
        logical->palVersion = 0x300;
        logical->palNumEntries = paletteColours;
        readColours(file, offset, logical->palPalEntry);
        palette = CreatePalette(logical);
        GlobalUnlock(block);
    }
    GlobalFree(block);
    return palette;
}

}  // namespace

HPALETTE createGamePalette() {
    const LONG offset = playpalOffset();
    if (offset < 0) return nullptr;
    const HFILE file = _lopen(gameWadPath.c_str(), OF_READ);
    if (file == HFILE_ERROR) return nullptr;
    const HPALETTE palette = paletteFromFile(file, offset);
    _lclose(file);
    return palette;
}
