// Loading a level from a WAD file (the Open command's work after its file
// dialog), and the new, empty level (the New command's).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Asks the user to pick one of the file's levels (the level chooser dialog):
// the chosen marker name, or none when the user cancelled.
using LevelChooser = std::function<std::optional<std::string>(const std::vector<std::string>& levelNames)>;

struct LoadResult {
    // A level was built: the property editors must reload their controls.
    bool loaded = false;
    // The text of the message box to show, when something went wrong.
    std::optional<std::string> message;
};

// Replaces the level with one level of the file at `path`. The chooser is
// asked only when the file holds more than one level marker; otherwise the
// whole directory is the level. The lumps named THINGS, VERTEXES, LINEDEFS,
// SIDEDEFS and SECTORS become record arrays, every other entry a lump held as
// bytes. Afterwards each current index is 0 for each kind that has records,
// and the view is placed on the vertexes.
//
// A cancelled chooser leaves the file's header and directory and no lumps.
// A file that cannot be opened, a lump whose memory cannot be had, or a
// record lump with more records than 16-bit indexes reach leave an empty
// level and a message.
LoadResult loadLevel(const std::string& path, const LevelChooser& chooseLevel);

// Replaces the level with an empty MAP01 of the eleven level lumps, each
// record array with room for 200 records. A message when memory ran out (the
// level is then empty).
std::optional<std::string> newLevel();
