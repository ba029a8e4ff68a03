// A real level made hostile: freedoom2 MAP11 read one byte off in its
// VERTEXES lump, so that every vertex is garbage spread over the whole map.
// Its large lists lose a few segs at each division for thousands of
// divisions; the build must still end within seconds, with the limit it
// meets printed after a turn of the spinner.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#include "tests/nodes/real_build.h"
#include "tests/support/game_data.h"

namespace {

// Moves the directory entry of `lump` one byte back.
void shiftLumpBack(std::vector<uint8_t>& wad, const char* lump) {
    auto word = [&](size_t at) {
        return static_cast<int32_t>(uint32_t{wad[at]} | uint32_t{wad[at + 1]} << 8 | uint32_t{wad[at + 2]} << 16 |
                                    uint32_t{wad[at + 3]} << 24);
    };
    const int32_t entries = word(4), directory = word(8);
    for (int32_t k = 0; k < entries; ++k) {
        const size_t entry = static_cast<size_t>(directory) + 16 * static_cast<size_t>(k);
        if (std::strncmp(reinterpret_cast<const char*>(&wad[entry + 8]), lump, 8) != 0) continue;
        const int32_t offset = word(entry) - 1;
        for (size_t b = 0; b < 4; ++b) wad[entry + b] = static_cast<uint8_t>(static_cast<uint32_t>(offset) >> (8 * b));
        return;
    }
    FAIL() << "no " << lump;
}

// What a run printed from the map's bounds on: the same for any number of
// threads.
std::string fromMapBounds(const std::string& output) {
    const size_t at = output.find("Map goes from");
    return at == std::string::npos ? output : output.substr(at);
}

TEST(RealHostileLevel, GarbageVertexesEndWithinSeconds) {
    std::vector<uint8_t> input = extractLevelPwad(gameDataPath("freedoom2.wad"), "MAP11");
    shiftLumpBack(input, "VERTEXES");
    TempDir dir;
    const std::string answers = writeBuildAnswers(input, dir, "hostile");
    std::string everyCore;
    for (const char* threads : {"", "1"}) {
        SCOPED_TRACE(*threads ? "one thread" : "every core");
        const auto start = std::chrono::steady_clock::now();
        // It took 21 to 77 s before its large lists' counts were carried
        // from one division to the next; 1.5 to 3 s since.
        const ProcessResult run = runProcess({KIV_PEX11}, {std::string("PEX11_THREADS=") + threads}, answers,
                                             dir.file("log"), std::chrono::seconds(15));
        const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_FALSE(run.timedOut) << "still planning after 15 s";
        const std::string tail = run.output.substr(run.output.size() > 500 ? run.output.size() - 500 : 0);
        EXPECT_EQ(run.exitCode, 5) << tail;
        // Its lists exceed both the node and the vertex limits; the one
        // met first is printed, after a turn of the spinner.
        size_t at = std::string::npos;
        for (const char* limit : {"Too many nodes (more than 32767)", "Too many vertices (more than 32768)"})
            at = std::min(at, run.output.find(std::string("\nProgram Error: *** ") + limit + " ***"));
        ASSERT_NE(at, std::string::npos) << tail;
        ASSERT_GE(at, 2u);
        EXPECT_EQ(run.output[at - 2], '\b');
        EXPECT_NE(std::string("/-\\|").find(run.output[at - 1]), std::string::npos);
        if (*threads)
            EXPECT_EQ(fromMapBounds(run.output), everyCore);
        else
            everyCore = fromMapBounds(run.output);
        std::printf("freedoom2 MAP11 with garbage vertexes refused in %.2f s\n", seconds);
    }
}

}  // namespace
