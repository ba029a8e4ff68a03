// Puts records straight into the editor's level, as loading would, so
// drawing and dialog tests need no file.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "editor/level/level.h"
#include "tests/support/wad_builder.h"

inline void useLevel(const LevelRecords& records) {
    resetLevel();
    auto add = [](auto array, auto*& current) {
        current = array.get();
        level.lumps.push_back(std::move(array));
    };
    add(std::make_unique<ThingArray>(records.things), level.things);
    add(std::make_unique<VertexArray>(records.vertexes), level.vertexes);
    add(std::make_unique<LinedefArray>(records.linedefs), level.linedefs);
    add(std::make_unique<SidedefArray>(records.sidedefs), level.sidedefs);
    add(std::make_unique<SectorArray>(records.sectors), level.sectors);
}

// The common fixtures: vertexes and linedefs, and maybe things and sectors.
inline void useLevel(std::vector<Vertex> vertexes, std::vector<Linedef> linedefs, std::vector<Thing> things = {},
                     std::vector<Sector> sectors = {}) {
    LevelRecords records;
    records.vertexes = std::move(vertexes);
    records.linedefs = std::move(linedefs);
    records.things = std::move(things);
    records.sectors = std::move(sectors);
    useLevel(records);
}
