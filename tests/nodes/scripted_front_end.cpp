/*
 * Builds run in-process but through real files: buildWad writes the input to a temporary folder,
 * runs the builder with a fresh ScriptedFrontEnd and reads back what the run left. buildLevel
 * first wraps records into a WAD as MAP01. The records come from room, which joins walls and
 * sidedefs into a closed outline, and outputLumps cuts a finished file into lumps by its
 * directory.
 */
#include "tests/nodes/scripted_front_end.h"

#include <cstring>

#include "base/byte_order.h"
#include "nodes/run.h"
#include "wad/lump_name.h"
#include "wad/wad_format.h"

BuildResult buildWad(const std::vector<uint8_t>& wad) {
    TempDir dir;
    writeFileBytes(dir.file("in.wad"), wad);
    ScriptedFrontEnd ui;
    ui.input = dir.file("in.wad");
    ui.output = dir.file("out.wad");
    // Braced initializers are evaluated from left to right, so the run is over before ui.text is
    // copied.
    BuildResult r{runNodeBuilder(ui), ui.text, {}};
    // A failed run may leave no file, so it is opened as a test first; without one, output stays
    // empty.
    if (FILE* f = std::fopen(dir.file("out.wad").c_str(), "rb")) {
        std::fclose(f);
        r.output = readFileBytes(dir.file("out.wad"));
    }
    return r;
}

BuildResult buildLevel(const LevelRecords& level) {
    WadBuilder b;
    addLevel(b, "MAP01", level);
    return buildWad(b.build());
}

Sidedef sidedefFacing(int16_t sector) {
    Sidedef s{};
    setLumpName(s.upperTexture, "-");
    setLumpName(s.lowerTexture, "-");
    setLumpName(s.middleTexture, "STARTAN2");
    s.sector = sector;
    return s;
}

Linedef wall(int16_t a, int16_t b, int16_t right) { return {a, b, linedefImpassable, 0, 0, right, -1}; }

LevelRecords room(const std::vector<Vertex>& corners) {
    LevelRecords level;
    level.things.push_back({32, 32, 0, 1, 7});
    level.vertexes = corners;
    const auto n = static_cast<int16_t>(corners.size());
    for (int16_t i = 0; i < n; ++i) {
        // Wall i uses sidedef i, and the remainder joins the last corner to corner 0.
        level.linedefs.push_back(wall(i, static_cast<int16_t>((i + 1) % n), i));
        level.sidedefs.push_back(sidedefFacing(0));
    }
    Sector s{};
    s.ceilingHeight = 128;
    setLumpName(s.floorFlat, "FLOOR4_8");
    setLumpName(s.ceilingFlat, "CEIL3_5");
    s.lightLevel = 160;
    level.sectors.push_back(s);
    return level;
}

std::vector<OutputLump> outputLumps(const std::vector<uint8_t>& file) {
    std::vector<OutputLump> lumps;
    if (file.size() < 12) return lumps;
    const WadHeader h = decodeWadHeader(file.data());
    for (int32_t i = 0; i < h.lumpCount; ++i) {
        const LumpEntry e = decodeLumpEntry(file.data() + h.directoryOffset + 16 * i);
        OutputLump l{lumpNameString(e.name), e.offset, e.size, {}};
        // An empty lump's offset may lie past the end of the file, as a marker's can, so its data
        // is not touched.
        if (e.size > 0) l.data.assign(file.begin() + e.offset, file.begin() + e.offset + e.size);
        lumps.push_back(std::move(l));
    }
    return lumps;
}
