#include "editor/level/load_level.h"

#include <cstring>
#include <memory>
#include <new>

#include "editor/level/level.h"
#include "editor/level/level_range.h"
#include "editor/state/view_state.h"
#include "wad/lump_name.h"
#include "wad/wad_file.h"

namespace {

const char* const noMemoryMessage = "There is not enough memory to hold this level, so no level is open.";

std::string cannotOpenMessage(const std::string& path) { return "I was unable to open the file " + path + "."; }

std::string tooManyRecordsMessage(const std::string& lumpName) {
    return std::string("The ") + lumpName +
           " lump holds more than 32767 records, more than the editor can index, "
           "so no level is open.";
}

// Makes `array` the level's current array of its type and adds it to lumps.
template <class A>
void addArray(std::unique_ptr<A> array, A*& current) {
    current = array.get();
    level.lumps.push_back(std::move(array));
}

// Reads the lump of `entry` as records of type R. A message when it holds
// more records than 16-bit indexes reach.
template <class R>
std::optional<std::string> loadArray(const WadFile& file, const LumpEntry& entry, RecordArray<R>*& current) {
    const std::vector<uint8_t> bytes = file.readLump(entry);
    const size_t records = bytes.size() / recordSize<R>;
    if (records > static_cast<size_t>(maxRecords)) return tooManyRecordsMessage(lumpNameString(entry.name));
    addArray(std::make_unique<RecordArray<R>>(decodeRecords<R>(bytes.data(), bytes.size())), current);
    return std::nullopt;
}

// Builds the object for directory entry i and adds it to lumps. A message
// when the level cannot be held; throws std::bad_alloc when memory runs out.
std::optional<std::string> loadLump(const WadFile& file, int i) {
    const LumpEntry& entry = level.directory[static_cast<size_t>(i)];
    if (lumpNameEquals(entry.name, "THINGS")) return loadArray(file, entry, level.things);
    if (lumpNameEquals(entry.name, "VERTEXES")) return loadArray(file, entry, level.vertexes);
    if (lumpNameEquals(entry.name, "LINEDEFS")) return loadArray(file, entry, level.linedefs);
    if (lumpNameEquals(entry.name, "SIDEDEFS")) return loadArray(file, entry, level.sidedefs);
    if (lumpNameEquals(entry.name, "SECTORS")) return loadArray(file, entry, level.sectors);
    level.lumps.push_back(std::make_unique<LumpData>(file.readLump(entry)));
    return std::nullopt;
}

// Builds the lumps of entries [firstEntry, endEntry) in order. A message,
// with the level emptied, when the level cannot be held.
std::optional<std::string> loadLumps(const WadFile& file) {
    try {
        for (int i = level.firstEntry; i < level.endEntry; ++i) {
            if (std::optional<std::string> refused = loadLump(file, i)) {
                resetLevel();
                return refused;
            }
        }
    } catch (const std::bad_alloc&) {
        resetLevel();
        return noMemoryMessage;
    }
    return std::nullopt;
}

template <class A>
int16_t firstIndexOf(const A* array) {
    return array && array->count() > 0 ? 0 : -1;
}

// The current indexes and the view, from the level's current arrays. When a
// record lump occurs more than once, the last one (the one edited) decides.
void placeOnLoadedLevel() {
    currentThing = firstIndexOf(level.things);
    currentVertex = firstIndexOf(level.vertexes);
    currentLinedef = firstIndexOf(level.linedefs);
    currentSector = firstIndexOf(level.sectors);
    if (level.vertexes) fitView(level.vertexes->records());
}

// Reads the header and directory and settles the level's range. False when
// the user cancelled the chooser.
bool readRange(const WadFile& file, const LevelChooser& chooseLevel) {
    level.header = file.readHeader();
    level.directory = file.readDirectory(level.header);
    if (countLevelMarkers(level.directory) <= 1) {
        level.firstEntry = 0;
        level.endEntry = static_cast<int>(level.directory.size());
        return true;
    }
    const std::optional<std::string> chosen = chooseLevel(levelMarkerNames(level.directory));
    const std::optional<LevelRange> range = chosen ? levelRange(level.directory, *chosen) : std::nullopt;
    if (!range) return false;
    level.firstEntry = range->firstEntry;
    level.endEntry = range->endEntry;
    return true;
}

}  // namespace

LoadResult loadLevel(const std::string& path, const LevelChooser& chooseLevel) {
    resetLevel();
    WadFile file;
    if (!file.open(path)) return {false, cannotOpenMessage(path)};
    try {
        if (!readRange(file, chooseLevel)) return {};
    } catch (const std::bad_alloc&) {
        resetLevel();
        return {false, noMemoryMessage};
    }
    if (std::optional<std::string> refused = loadLumps(file)) return {false, refused};
    placeOnLoadedLevel();
    return {true, std::nullopt};
}

std::optional<std::string> newLevel() {
    resetLevel();
    std::memcpy(level.header.magic, "PWAD", 4);
    level.header.lumpCount = 11;
    level.directory.assign(11, LumpEntry{});
    setLumpName(level.directory[0].name, "MAP01");
    for (int i = 0; i < levelLumpCount; ++i)
        setLumpName(level.directory[static_cast<size_t>(i) + 1].name, levelLumpOrder[i]);
    level.firstEntry = 0;
    level.endEntry = 11;
    // Every entry has size 0, so the lumps are built as loading builds them
    // without a byte being read: empty record arrays and empty lumps.
    const WadFile nothing;
    return loadLumps(nothing);
}
