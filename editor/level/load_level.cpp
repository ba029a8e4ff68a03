#include "editor/level/load_level.h"

#include <algorithm>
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

// Where the lumps' bytes come from. Each lump is read alone, unless the
// lumps of the range claim more bytes in all than twice the file holds (a
// crafted directory whose entries all claim the whole file): then the file
// is read once, between two blocks of zeros as long as itself, and every
// lump is a stretch of that one copy. A lump is never longer than the file
// and reads as zeros where the file has no bytes, so the stretch always lies
// inside the block, and the lumps never take more than three times the
// file's size.
class LumpReader {
public:
    explicit LumpReader(const WadFile& file) : file_(file) {
        const int64_t size = file.fileSize();
        int64_t claimed = 0;
        for (int i = level.firstEntry; i < level.endEntry && claimed <= 2 * size; ++i)
            claimed += static_cast<int64_t>(file.lumpLimit(level.directory[static_cast<size_t>(i)].size));
        if (claimed <= 2 * size) return;
        reserveLumpMemory(static_cast<size_t>(3 * size));
        auto block = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(3 * size));
        file.readAt(0, block->data() + size, static_cast<size_t>(size));
        whole_ = std::move(block);
    }

    LumpBytes bytes(const LumpEntry& entry) const {
        if (!whole_) return LumpBytes::own(file_.readLump(entry));
        const int64_t size = file_.fileSize();
        const int64_t start = std::clamp<int64_t>(entry.offset, -size, size) + size;
        return {whole_, static_cast<size_t>(start), file_.lumpLimit(entry.size)};
    }

private:
    const WadFile& file_;
    std::shared_ptr<const std::vector<uint8_t>> whole_;
};

// Makes `array` the level's current array of its type and adds it to lumps.
template <class A>
void addArray(std::unique_ptr<A> array, A*& current) {
    current = array.get();
    level.lumps.push_back(std::move(array));
}

// Adds the lump of entry i as records of type R: decoded when it is the last
// lump of its type in the range (the one edited), kept as bytes otherwise.
// A message when it holds more records than 16-bit indexes reach.
template <class R>
std::optional<std::string> loadArray(const LumpReader& reader, int i, int lastOfType, RecordArray<R>*& current) {
    const LumpEntry& entry = level.directory[static_cast<size_t>(i)];
    LumpBytes bytes = reader.bytes(entry);
    if (bytes.length / recordSize < R >> static_cast<size_t>(maxRecords))
        return tooManyRecordsMessage(lumpNameString(entry.name));
    if (i != lastOfType) {
        level.lumps.push_back(std::make_unique<LumpData>(std::move(bytes), recordSize<R>));
        return std::nullopt;
    }
    const std::span<const uint8_t> view = bytes.view();
    addArray(std::make_unique<RecordArray<R>>(decodeRecords<R>(view.data(), view.size())), current);
    return std::nullopt;
}

// The record lumps by name, with the last entry of each name in the range.
struct RecordLumps {
    int things = -1, vertexes = -1, linedefs = -1, sidedefs = -1, sectors = -1;

    int* lastOf(const LumpEntry& entry) {
        if (lumpNameEquals(entry.name, "THINGS")) return &things;
        if (lumpNameEquals(entry.name, "VERTEXES")) return &vertexes;
        if (lumpNameEquals(entry.name, "LINEDEFS")) return &linedefs;
        if (lumpNameEquals(entry.name, "SIDEDEFS")) return &sidedefs;
        if (lumpNameEquals(entry.name, "SECTORS")) return &sectors;
        return nullptr;
    }
};

RecordLumps lastRecordLumps() {
    RecordLumps last;
    for (int i = level.firstEntry; i < level.endEntry; ++i)
        if (int* slot = last.lastOf(level.directory[static_cast<size_t>(i)])) *slot = i;
    return last;
}

// Builds the object for directory entry i and adds it to lumps. A message
// when the level cannot be held; throws std::bad_alloc when memory runs out.
std::optional<std::string> loadLump(const LumpReader& reader, const RecordLumps& last, int i) {
    const LumpEntry& entry = level.directory[static_cast<size_t>(i)];
    if (lumpNameEquals(entry.name, "THINGS")) return loadArray(reader, i, last.things, level.things);
    if (lumpNameEquals(entry.name, "VERTEXES")) return loadArray(reader, i, last.vertexes, level.vertexes);
    if (lumpNameEquals(entry.name, "LINEDEFS")) return loadArray(reader, i, last.linedefs, level.linedefs);
    if (lumpNameEquals(entry.name, "SIDEDEFS")) return loadArray(reader, i, last.sidedefs, level.sidedefs);
    if (lumpNameEquals(entry.name, "SECTORS")) return loadArray(reader, i, last.sectors, level.sectors);
    level.lumps.push_back(std::make_unique<LumpData>(reader.bytes(entry)));
    return std::nullopt;
}

// Builds the lumps of entries [firstEntry, endEntry) in order. A message,
// with the level emptied, when the level cannot be held.
std::optional<std::string> loadLumps(const WadFile& file) {
    try {
        const LumpReader reader(file);
        const RecordLumps last = lastRecordLumps();
        for (int i = level.firstEntry; i < level.endEntry; ++i) {
            if (std::optional<std::string> refused = loadLump(reader, last, i)) {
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
