// Degenerate and hostile levels: every build ends, with a file or with a
// clear fatal error, and never crashes or hangs.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "nodes/run.h"
#include "tests/nodes/scripted_front_end.h"

namespace {

// Linedefs between the given points, two-sided, their sides facing
// pseudo-random sectors among `sectors`.
LevelRecords linesBetween(const std::vector<std::pair<Vertex, Vertex>>& lines, int16_t sectors, unsigned seed) {
    // The room supplies the first sector, so the loop adds sectors - 1 copies of it. The count
    // must be at least 1, as it is the divisor below.
    LevelRecords level = room({{0, 0}, {0, 64}, {64, 64}, {64, 0}});
    for (int16_t s = 1; s < sectors; ++s) level.sectors.push_back(level.sectors[0]);
    std::mt19937 random(seed);
    const auto sectorCount = static_cast<std::mt19937::result_type>(sectors);
    for (const auto& [a, b] : lines) {
        // Taken before the two are added, so the line runs from v to v + 1. Lines never share a
        // vertex record, even where their points are equal. The largest case adds 800 vertexes and
        // 800 sides, which fits 16-bit indexes.
        const auto v = static_cast<int16_t>(level.vertexes.size());
        level.vertexes.push_back(a);
        level.vertexes.push_back(b);
        const auto side = static_cast<int16_t>(level.sidedefs.size());
        level.sidedefs.push_back(sidedefFacing(static_cast<int16_t>(random() % sectorCount)));
        level.sidedefs.push_back(sidedefFacing(static_cast<int16_t>(random() % sectorCount)));
        level.linedefs.push_back(
            {v, static_cast<int16_t>(v + 1), linedefTwoSided, 0, 0, side, static_cast<int16_t>(side + 1)});
    }
    return level;
}

// With a range of 32767 the coordinates still fit int16_t; -32768 is never drawn.
std::vector<std::pair<Vertex, Vertex>> randomLines(int count, int16_t range, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> coordinate(-range, range);
    auto point = [&] {
        return Vertex{static_cast<int16_t>(coordinate(random)), static_cast<int16_t>(coordinate(random))};
    };
    std::vector<std::pair<Vertex, Vertex>> lines;
    // Braces evaluate the two calls from left to right, so a seed fixes which point is the start.
    for (int i = 0; i < count; ++i) lines.push_back({point(), point()});
    return lines;
}

TEST(HostileTest, DegenerateGeometryEndsCleanly) {
    // The corners of the 16-bit range: from a to b both differences are 65,535, more than 16
    // signed bits hold.
    const Vertex a{-32768, -32768}, b{32767, 32767}, c{-32768, 32767}, d{32767, -32768}, o{0, 0};
    std::vector<std::pair<Vertex, Vertex>> star;
    // The far ends go from (1000, -400) at k = 0 to (-1183, 367) at k = 59.
    for (int16_t k = 0; k < 60; ++k)
        star.push_back({o, {static_cast<int16_t>(1000 - 37 * k), static_cast<int16_t>(13 * k - 400)}});
    std::vector<std::pair<Vertex, Vertex>> stacked(40, {{10, 10}, {300, 200}});
    std::vector<std::pair<Vertex, Vertex>> points;
    // Both ends are the same point, so these lines have no direction to divide by. The one added
    // after them has a length.
    for (int16_t k = 0; k < 30; ++k)
        points.push_back({{static_cast<int16_t>(7 * k), 5}, {static_cast<int16_t>(7 * k), 5}});
    points.push_back({{0, 0}, {500, 3}});
    struct Case {
        const char* name;
        std::vector<std::pair<Vertex, Vertex>> lines;
        int16_t sectors;
    } cases[] = {
        {"random crossings, many sectors", randomLines(300, 200, 1), 7},
        {"random lines across the whole map", randomLines(80, 32767, 2), 3},
        {"more nodes than the format holds", randomLines(400, 32767, 3), 50},
        {"the map's diagonals and edges", {{a, b}, {c, d}, {a, c}, {c, b}, {b, d}, {d, a}}, 2},
        {"lines through one vertex", star, 5},
        {"lines lying on each other", stacked, 4},
        {"zero-length lines", points, 3},
    };
    for (const Case& k : cases) {
        const BuildResult r = buildLevel(linesBetween(k.lines, k.sectors, 7));
        // Either ending is accepted for every case, but a fatal one must leave no output and a
        // normal one must leave some.
        EXPECT_TRUE(r.exitCode == exitNormal || r.exitCode == exitFatal) << k.name;
        EXPECT_EQ(r.exitCode == exitNormal, !r.output.empty()) << k.name;
        if (r.exitCode == exitFatal) {
            const size_t error = r.text.find("\nProgram Error: *** ");
            ASSERT_NE(error, std::string::npos) << k.name;
            // Planning limits too end after a turn of the spinner.
            ASSERT_GE(error, 2u) << k.name;
            // The match begins at its line end, so the spinner's character is one before it and
            // the backspace two before, as in "\b/\nProgram Error".
            EXPECT_EQ(r.text[error - 2], '\b') << k.name;
            EXPECT_NE(std::string("/-\\|").find(r.text[error - 1]), std::string::npos) << k.name;
        }
    }
}

}  // namespace
