/*
 * Opens the input WAD and fills the global level tables from its lumps, ending the run on input
 * the builder cannot use. openInput comes first, because every loader searches the directory it
 * reads. loadLinedefs must precede loadVertexes, which renumbers the linedefs' ends, and
 * checkReferences needs the linedefs, sidedefs and sectors loaded.
 */
#include "nodes/input.h"

#include <vector>

#include "nodes/services.h"
#include "nodes/tables.h"
#include "wad/lump_name.h"

void openInput(const std::string& fileName) {
    if (!inputFile.open(fileName)) {
        // A missing file ends the run through finish with exitNormal, not through fatalError.
        print("\nError: Cannot find WAD file %s", fileName.c_str());
        finish(exitNormal);
    }
    inputHeader = inputFile.readHeader();
    const char* m = inputHeader.magic;
    // The magic is printed by character, so it needs no terminating zero. Going through uint32_t
    // prints a negative count as a 32-bit number: -1 shows as 4294967295.
    print("%c%c%c%c input file\t\t\t%s. %lu dir entries at %lu.\n", m[0], m[1], m[2], m[3], fileName.c_str(),
          static_cast<unsigned long>(static_cast<uint32_t>(inputHeader.lumpCount)),
          static_cast<unsigned long>(static_cast<uint32_t>(inputHeader.directoryOffset)));
    inputDirectory = inputFile.readDirectory(inputHeader);
}

int32_t findLump(const char* name) {
    // The first match wins, so of several lumps with one name only the earliest is used.
    for (size_t i = 0; i < inputDirectory.size(); ++i)
        if (lumpNameEquals(inputDirectory[i].name, name)) return static_cast<int32_t>(i);
    fatalError("Cannot find %s", name);
}

// The entry of one of the five level lumps; the output's marker is found from
// the first of them.
static const LumpEntry& levelLumpEntry(const char* name) {
    const int32_t index = findLump(name);
    // Negative means that none has been found yet. Keeping the smallest index makes the result
    // independent of the order in which the lumps are loaded.
    if (firstLevelEntry < 0 || index < firstLevelEntry) firstLevelEntry = index;
    return inputDirectory[static_cast<size_t>(index)];
}

// Reads the whole lump (whatever its size); a size of 0 or less is fatal with
// `emptyMessage`.
static std::vector<uint8_t> readLevelLump(const char* name, const char* emptyMessage) {
    const LumpEntry& e = levelLumpEntry(name);
    if (e.size <= 0) fatalError("%s", emptyMessage);
    return inputFile.readLump(e);
}

// Whole records only: a trailing partial record is dropped.
static std::vector<uint8_t> wholeRecords(std::vector<uint8_t> bytes, size_t recordBytes) {
    // With 10-byte records, 25 bytes become 20; a lump shorter than one record becomes empty.
    bytes.resize(bytes.size() / recordBytes * recordBytes);
    return bytes;
}

// Things stay as raw bytes, unlike the linedefs, which are decoded into structs.
void loadThings() { things = wholeRecords(readLevelLump("THINGS", "Must have at least 1 thing"), recordSize<Thing>); }

void loadLinedefs() {
    const auto bytes = readLevelLump("LINEDEFS", "Couldn't find any Linedefs");
    linedefs = decodeRecords<Linedef>(bytes.data(), bytes.size());
    if (static_cast<int64_t>(linedefs.size()) > maxLinedefs)
        fatalError("Too many linedefs (%lu; at most %ld)", static_cast<unsigned long>(linedefs.size()),
                   static_cast<long>(maxLinedefs));
}

static void checkVertexReference(size_t linedef, int16_t vertex, size_t count) {
    if (vertex < 0 || static_cast<size_t>(vertex) >= count)
        fatalError("Linedef %lu refers to vertex %d, beyond the %lu vertices", static_cast<unsigned long>(linedef),
                   vertex, static_cast<unsigned long>(count));
}

// Drops the vertexes no linedef uses and renumbers the rest. Run it once per loadLinedefs: a
// second run would take the new numbers in the linedefs for positions in the lump.
void loadVertexes() {
    const auto bytes = readLevelLump("VERTEXES", "Couldn't find any Vertices");
    const auto input = decodeRecords<Vertex>(bytes.data(), bytes.size());
    std::vector<char> used(input.size(), 0);
    for (size_t j = 0; j < linedefs.size(); ++j) {
        // Both ends are checked before they index the array of marks.
        checkVertexReference(j, linedefs[j].startVertex, input.size());
        checkVertexReference(j, linedefs[j].endVertex, input.size());
        used[static_cast<size_t>(linedefs[j].startVertex)] = 1;
        used[static_cast<size_t>(linedefs[j].endVertex)] = 1;
    }
    // Used vertexes keep their relative order.
    std::vector<int16_t> renumbered(input.size(), -1);
    vertexes.clear();
    for (size_t i = 0; i < input.size(); ++i) {
        if (!used[i]) continue;
        // The new number is the count kept so far. If linedefs use 0, 2 and 4 of five vertexes,
        // these become 0, 1 and 2, and a linedef from 2 to 4 then runs from 1 to 2. A new number
        // never exceeds the old one, so it fits 16 bits.
        renumbered[i] = static_cast<int16_t>(vertexes.size());
        vertexes.push_back(input[i]);
    }
    // No linedef can receive -1 here, since every vertex it names was marked as used above.
    for (Linedef& l : linedefs) {
        l.startVertex = renumbered[static_cast<size_t>(l.startVertex)];
        l.endVertex = renumbered[static_cast<size_t>(l.endVertex)];
    }
    print("Loaded %lu vertices, but %lu were unused.\n", static_cast<unsigned long>(input.size()),
          static_cast<unsigned long>(input.size() - vertexes.size()));
}

void loadSidedefs() {
    const auto bytes = readLevelLump("SIDEDEFS", "Couldn't find any Sidedefs");
    sidedefs = decodeRecords<Sidedef>(bytes.data(), bytes.size());
}

void loadSectors() {
    const LumpEntry& e = levelLumpEntry("SECTORS");
    // An empty SECTORS lump has always ended the run as a failed 0-byte request.
    if (e.size <= 0) fatalError("Out of memory (cannot allocate %u bytes)", 0u);
    // Sectors also stay raw; the count taken from their length is what the sidedefs are checked
    // against.
    sectors = wholeRecords(inputFile.readLump(e), recordSize<Sector>);
    sectorCount = static_cast<int64_t>(sectors.size() / recordSize<Sector>);
}

static void checkSidedefReference(size_t linedef, int16_t sidedef) {
    // -1 stands for no sidedef and is accepted on either side of a linedef.
    if (sidedef == -1) return;
    if (sidedef < 0 || static_cast<size_t>(sidedef) >= sidedefs.size())
        fatalError("Linedef %lu refers to sidedef %d, beyond the %lu sidedefs", static_cast<unsigned long>(linedef),
                   sidedef, static_cast<unsigned long>(sidedefs.size()));
    // Read only after the sidedef number has passed its check. A sidedef that no linedef names is
    // not examined.
    const int16_t sector = sidedefs[static_cast<size_t>(sidedef)].sector;
    if (sector < 0 || sector >= sectorCount)
        fatalError("Sidedef %d refers to sector %d, beyond the %ld sectors", sidedef, sector,
                   static_cast<long>(sectorCount));
}

void checkReferences() {
    for (size_t j = 0; j < linedefs.size(); ++j) {
        checkSidedefReference(j, linedefs[j].rightSidedef);
        checkSidedefReference(j, linedefs[j].leftSidedef);
    }
}
