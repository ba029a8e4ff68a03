#include "editor/level/level_range.h"

#include "wad/lump_name.h"

namespace {

bool isLevelMarker(const LumpEntry& entry) { return lumpNameHasPrefix(entry.name, "MAP", 3); }

// A last level followed by more than this many entries (the game's main WAD,
// whose last level is followed by everything else) is cut to its marker and
// the ten level lumps.
constexpr int longestLastLevel = 20;
constexpr int levelEntries = 11;

}  // namespace

int countLevelMarkers(const std::vector<LumpEntry>& directory) {
    int n = 0;
    for (const LumpEntry& e : directory) n += isLevelMarker(e) ? 1 : 0;
    return n;
}

std::vector<std::string> levelMarkerNames(const std::vector<LumpEntry>& directory) {
    std::vector<std::string> names;
    for (const LumpEntry& e : directory)
        if (isLevelMarker(e)) names.push_back(lumpNameString(e.name));
    return names;
}

std::optional<LevelRange> levelRange(const std::vector<LumpEntry>& directory, const std::string& name) {
    const int total = static_cast<int>(directory.size());
    std::optional<LevelRange> found;
    for (int j = 0; j < total; ++j) {
        if (!lumpNameEquals(directory[static_cast<size_t>(j)].name, name.c_str())) continue;
        LevelRange range{j, total};
        int k = j + 1;
        while (k < total && !isLevelMarker(directory[static_cast<size_t>(k)])) ++k;
        if (k < total)
            range.endEntry = k;
        else if (total - j > longestLastLevel)
            range.endEntry = j + levelEntries;
        found = range;
    }
    return found;
}
