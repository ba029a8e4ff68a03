// The configuration file KIVEDIT.INI in the Windows directory, section
// CONFIG. One table holds the integer keys, so start-up reads and exit writes
// exactly the same keys. DoomDirectory is read only: the user edits the file
// to change it. The tool windows keep their own position keys
// (editor/settings/window_position.h).
#pragma once

#include <array>
#include <cstdint>

constexpr const char* defaultGameDirectory = "C:\\DOOM";

struct ConfigKey {
    const char* name;
    int16_t* value;
    int16_t defaultValue;
};

// GridSnap, GridSize, ShowState, MainX, MainY, MainRight, MainBottom.
extern const std::array<ConfigKey, 7> configKeys;

// configPath from the Windows directory.
void locateConfiguration();
// gameDirectory and gameWadPath, then every key of the table; a missing file
// or key gives the default.
void readConfiguration();
// Every key of the table as a decimal integer. Every other line of the file
// stays as it was.
void writeConfiguration();
