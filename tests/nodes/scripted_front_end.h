// Test helpers for the node builder: a front end that answers the two names
// from a script and records everything the run prints, small level fixtures,
// and whole builds run in-process.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "nodes/services.h"
#include "tests/support/wad_builder.h"

class ScriptedFrontEnd : public FrontEnd {
public:
    std::optional<std::string> input, output;
    std::string text;  // everything written to standard output
    int alerts = 0;
    int finishedWith = -1;

    void writeOutput(std::string_view t) override { text += t; }
    MemoryFigures memoryFigures() override { return {123456, std::nullopt}; }
    std::optional<std::string> inputName() override { return input; }
    void alert() override { ++alerts; }
    std::optional<std::string> outputName() override { return output; }
    void finish(int exitCode) override { finishedWith = exitCode; }
};

struct BuildResult {
    int exitCode;
    std::string text;
    std::vector<uint8_t> output;  // the output file, empty when none was written
};

// Writes `wad` to a temporary folder, builds it in-process, reads the result.
BuildResult buildWad(const std::vector<uint8_t>& wad);
BuildResult buildLevel(const LevelRecords& level);

// A sidedef facing `sector`, with a plain texture.
Sidedef sidedefFacing(int16_t sector);
// A one-sided linedef from vertex a to vertex b with sidedef `right`.
Linedef wall(int16_t a, int16_t b, int16_t right);

// A closed room: the vertexes in order, each joined to the next (the last to
// the first) by a one-sided linedef facing sector 0, clockwise so that the
// right sides face the inside.
LevelRecords room(const std::vector<Vertex>& corners);

// The lumps of a built PWAD, by directory index.
struct OutputLump {
    std::string name;
    int32_t offset, size;
    std::vector<uint8_t> data;
};
std::vector<OutputLump> outputLumps(const std::vector<uint8_t>& file);
