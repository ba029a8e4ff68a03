// A real level painted the way the map view paints it, on a 4K window: the
// background, every linedef and every vertex mark in the inverting mix.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "tests/platform/gdi/canvas.h"
#include "tests/support/game_data.h"
#include "wad/lump_name.h"
#include "wad/records.h"
#include "wad/wad_file.h"

namespace {

struct MapLines {
    std::vector<Vertex> vertexes;
    std::vector<Linedef> linedefs;
};

// The level of the WAD with the most linedefs.
MapLines largestLevel(const std::string& path) {
    WadFile wad;
    EXPECT_TRUE(wad.open(path));
    const std::vector<LumpEntry> dir = wad.readDirectory(wad.readHeader());
    MapLines best;
    // Stopping two entries early keeps dir[i + 2] in range and, written as an addition, cannot
    // wrap round when the directory is empty.
    for (size_t i = 0; i + 2 < dir.size(); ++i) {
        if (!lumpNameEquals(dir[i].name, "LINEDEFS") || !lumpNameEquals(dir[i + 2].name, "VERTEXES")) continue;
        const std::vector<uint8_t> lines = wad.readLump(dir[i]), points = wad.readLump(dir[i + 2]);
        // A linedef record takes 14 bytes, so the size alone ranks the levels before anything is
        // decoded. A tie keeps the earlier level.
        if (lines.size() / 14 <= best.linedefs.size()) continue;
        best.linedefs = decodeRecords<Linedef>(lines.data(), lines.size());
        best.vertexes = decodeRecords<Vertex>(points.data(), points.size());
    }
    return best;
}

// Map units to pixels, the whole level fitted into the window, y upward.
struct Fit {
    int minX, maxY, scale;
    POINT operator()(const Vertex& v) const { return POINT{(v.x - minX) / scale, (maxY - v.y) / scale}; }
};

// The bounds start at the opposite ends of the 16-bit range, so the first vertex replaces all
// four. The added 1 keeps the scale from being zero and the level inside the window: a span of
// 8000 by 5000 gives max(2, 2) + 1 = 3, and 8000 / 3 = 2666 pixels.
Fit fitInto(const std::vector<Vertex>& vs, int width, int height) {
    int minX = 32767, minY = 32767, maxX = -32768, maxY = -32768;
    for (const Vertex& v : vs) {
        minX = std::min<int>(minX, v.x), maxX = std::max<int>(maxX, v.x);
        minY = std::min<int>(minY, v.y), maxY = std::max<int>(maxY, v.y);
    }
    return Fit{minX, maxY, std::max((maxX - minX) / width, (maxY - minY) / height) + 1};
}

// Draws with whatever pen and mix the caller has set. Linedefs naming a vertex outside the list
// are skipped, since they would index past its end.
void paintLinesAndMarks(HDC dc, const MapLines& map, const Fit& fit) {
    const auto valid = [&](int16_t v) { return v >= 0 && static_cast<size_t>(v) < map.vertexes.size(); };
    for (const Linedef& l : map.linedefs) {
        if (!valid(l.startVertex) || !valid(l.endVertex)) continue;
        const POINT a = fit(map.vertexes[static_cast<uint16_t>(l.startVertex)]),
                    b = fit(map.vertexes[static_cast<uint16_t>(l.endVertex)]);
        MoveTo(dc, a.x, a.y);
        LineTo(dc, b.x, b.y);
    }
    for (const Vertex& v : map.vertexes) {
        const POINT p = fit(v);
        // The right and bottom edges are left out, so a mark around (10, 10) covers pixels 7 to 12
        // each way.
        const RECT mark{p.x - 3, p.y - 3, p.x + 3, p.y + 3};
        InvertRect(dc, &mark);
    }
}

TEST(Paint, ARealLevelOnA4KWindowAndBackAgain) {
    const MapLines map = largestLevel(gameDataPath("freedoom2.wad"));
    ASSERT_GT(map.linedefs.size(), 1000u);
    Canvas canvas(3840, 2160);
    const Fit fit = fitInto(map.vertexes, 3840, 2160);
    HBRUSH background = CreateSolidBrush(RGB(0, 0, 160));
    const RECT all{0, 0, 3840, 2160};

    const auto start = std::chrono::steady_clock::now();
    FillRect(canvas.dc, &all, background);
    // This mix gives NOT (pen OR screen). With a black pen that is plain inversion, which turns
    // the blue 160 into 95 and is undone by a second pass.
    SetROP2(canvas.dc, R2_NOTMERGEPEN);
    paintLinesAndMarks(canvas.dc, map, fit);
    const auto took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
    std::printf("%zu linedefs, %zu vertexes, scale %d, 3840 x 2160: full paint %.2f ms\n", map.linedefs.size(),
                map.vertexes.size(), fit.scale, took.count());

    Canvas blank(3840, 2160, RGB(0, 0, 160));
    // Without this check a paint that drew nothing would also pass the comparison after the second
    // pass.
    EXPECT_NE(canvas.image(), blank.image());
    paintLinesAndMarks(canvas.dc, map, fit);
    EXPECT_EQ(canvas.image(), blank.image());
    SetROP2(canvas.dc, R2_COPYPEN);
    DeleteObject(background);
}

}  // namespace
