// Which directory entries make up a level: the rules of the level chooser.
// Any entry whose name begins with "MAP" is a level marker, both for the
// chooser's list and for ending the range of the level before it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "wad/wad_format.h"

struct LevelRange {
    int firstEntry;
    int endEntry;  // one past the level's last entry
    bool operator==(const LevelRange&) const = default;
};

int countLevelMarkers(const std::vector<LumpEntry>& directory);

// The chooser's list: every marker's name, in directory order. A file with
// more than one marker lets the user choose; otherwise the whole directory is
// the level.
std::vector<std::string> levelMarkerNames(const std::vector<LumpEntry>& directory);

// The range of the level named `name`: from its marker to the next marker.
// The last level of the file runs to the end of the directory, unless more
// than 20 entries follow it: then it is the marker and the 10 entries behind
// it. When the name occurs more than once, the last one counts. None when no
// entry has the name.
std::optional<LevelRange> levelRange(const std::vector<LumpEntry>& directory, const std::string& name);
