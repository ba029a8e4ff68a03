// The game palette: the game's own 256 colours, from the PLAYPAL lump of its
// main WAD, against which the bytes of a flat are colour indexes.
#pragma once

#include "platform/win_types.h"

// The palette, or none when the game WAD cannot be opened, holds no PLAYPAL
// lump, or no memory can be had. Made once at start-up, deleted at exit.
HPALETTE createGamePalette();
