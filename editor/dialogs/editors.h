// The four property editors: modeless tool windows owned by the main window,
// made at start-up and destroyed with it. Each shows one current record
// (currentThing, currentLinedef and its two sides, currentSector), reloads
// its controls on UM_REFRESH and writes every change into the record at
// once; an index outside its array is none, and nothing is read or written
// through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/user/user.h"
#include "wad/records.h"
#include "wad/wad_format.h"

BOOL THINGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SECTORPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL LINEDEFPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SIDEDEFPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// --- Linedef Editor ----------------------------------------------------------

// The distance between the two vertexes rounded to the nearest whole number,
// computed without overflow (up to 92680 across the whole 16-bit square);
// -1 when either vertex is missing.
long long linedefLength(const Vertex* start, const Vertex* end);

// --- Sidedef Editor ----------------------------------------------------------

// The texture names of one TEXTURE lump, in its order: a count, that many
// offsets from the start of the lump, each at a record that begins with an
// 8-byte name. Only what lies inside the lump is read: the offsets end with
// the lump whatever the count says, and a name outside it is left out.
std::vector<std::string> textureNamesOfLump(const uint8_t* bytes, size_t size);
// Fills the texture list (10) from every lump of the game's directory whose
// name begins with "TEXTURE", then selects its first entry.
void loadTextureNames(HWND dialog);

// --- Sector Editor -----------------------------------------------------------

constexpr int flatSide = 64;
constexpr int flatBytes = flatSide * flatSide;
// Where a preview stands in its frame, in pixels.
constexpr int previewLeft = 3;
constexpr int previewTop = 3;

// The flats of the game's directory (between F_START and F_END, without the
// entries that begin with F1, F2 or F3), as loadFlatNames listed them: the
// previews read a flat's lump within its size.
extern std::vector<LumpEntry> flatLumps;
// Fills the floor (14) and ceiling (15) lists from the game's directory, each
// entry's item data its lump's file position.
void loadFlatNames(HWND dialog);
// Draws the selected ceiling and floor flats into their frames through the
// game palette, opening the game WAD once; a list without a selection clears
// its preview.
void drawFlatPreviews(HWND dialog);

// The state above back to its start (tests call it between cases).
void resetEditorsState();
