// The editor itself, running headless for a benchmark: a temporary
// KIVEDIT_HOME whose game WAD is freedoom2.wad (and, when given, a copy of a
// configuration file as its KIVEDIT.INI), and start-up as the program runs
// it. Its end runs the exit sequence and clears the window system.
#pragma once

#include <benchmark/benchmark.h>

#include "editor/level/load_level.h"
#include "tests/support/wad_builder.h"

// Opens freedoom2's MAP12 (10,884 linedefs, the largest Freedoom level),
// the chooser answered.
LoadResult openMap12();

class RunningEditor {
public:
    explicit RunningEditor(benchmark::State& state, const char* configuration = nullptr);
    ~RunningEditor();
    RunningEditor(const RunningEditor&) = delete;
    RunningEditor& operator=(const RunningEditor&) = delete;

private:
    TempDir home_;
};
