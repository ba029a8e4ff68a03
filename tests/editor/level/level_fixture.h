// Puts records straight into the level being edited, as if they had been
// loaded from a one-level file, for tests of the operations on records.
#pragma once

#include <memory>

#include "editor/level/level.h"
#include "tests/support/wad_builder.h"

template <class R>
void addFixtureArray(const std::vector<R>& records, RecordArray<R>*& current) {
    auto array = std::make_unique<RecordArray<R>>(records);
    current = array.get();
    level.lumps.push_back(std::move(array));
}

inline void setLevel(const LevelRecords& records) {
    resetLevel();
    addFixtureArray(records.things, level.things);
    addFixtureArray(records.linedefs, level.linedefs);
    addFixtureArray(records.sidedefs, level.sidedefs);
    addFixtureArray(records.vertexes, level.vertexes);
    addFixtureArray(records.sectors, level.sectors);
}
