// synthetic_level LAYOUT LINEDEFS OUT.wad: writes a one-level PWAD (MAP01,
// node lumps empty) of about LINEDEFS linedefs, for measuring how a node
// builder's time grows with the size of a level.
//
// The level is a grid of rooms, each its own sector, with two-sided
// walls between neighbours and one-sided walls around the grid. Each room
// holds four pillars (voids in the room's sector):
// - polygon: regular polygons of 7 to 12 sides, each turned by its own angle,
//   so that hardly two edges share a line;
// - collinear: parallelograms with slanted edges, each edge made of 8
//   linedefs in one line, so that every edge is a run of collinear segs.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "tests/support/wad_builder.h"

namespace {

// Small rooms (3 x 3 blocks of the blockmap) keep the blockmap of 30k
// linedefs within its 16-bit offsets.
constexpr int roomSize = 384;

struct LevelMaker {
    LevelRecords level;
    std::map<std::pair<int, int>, int16_t> vertexIndex;

    int16_t vertex(int x, int y) {
        const auto [it, added] = vertexIndex.try_emplace({x, y}, static_cast<int16_t>(level.vertexes.size()));
        if (added) level.vertexes.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)});
        return it->second;
    }

    // The sidedef of a sector's walls: one shared by all of them (as packed
    // levels do), so that 30k linedefs stay within the 16-bit sidedef numbers.
    std::map<int, int16_t> sectorSide;
    int16_t side(int sector) {
        const auto [it, added] = sectorSide.try_emplace(sector, static_cast<int16_t>(level.sidedefs.size()));
        if (added) {
            Sidedef s{};
            std::memcpy(s.middleTexture, "STARTAN3", 8);
            s.upperTexture[0] = s.lowerTexture[0] = '-';
            s.sector = static_cast<int16_t>(sector);
            level.sidedefs.push_back(s);
        }
        return it->second;
    }

    // A wall from (x1,y1) to (x2,y2): `right` faces its right side, `left`
    // (or -1 for none) its left side.
    void wall(int x1, int y1, int x2, int y2, int right, int left) {
        const int16_t rightSide = side(right);
        const int16_t leftSide = left >= 0 ? side(left) : int16_t{-1};
        const int16_t flags = left >= 0 ? 4 : 1;  // two-sided, or impassable
        level.linedefs.push_back({vertex(x1, y1), vertex(x2, y2), flags, 0, 0, rightSide, leftSide});
    }

    // A pillar given as a counter-clockwise polygon: walked that way, its
    // right side faces the room around it.
    void pillar(const std::vector<std::pair<int, int>>& corners, int sector, int piecesPerEdge) {
        for (size_t k = 0; k < corners.size(); ++k) {
            const auto [ax, ay] = corners[k];
            const auto [bx, by] = corners[(k + 1) % corners.size()];
            for (int p = 0; p < piecesPerEdge; ++p)
                wall(ax + (bx - ax) * p / piecesPerEdge, ay + (by - ay) * p / piecesPerEdge,
                     ax + (bx - ax) * (p + 1) / piecesPerEdge, ay + (by - ay) * (p + 1) / piecesPerEdge, sector, -1);
        }
    }
};

// Centres of the four pillars of a room, relative to its corner.
constexpr int pillarCentres[4][2] = {{96, 96}, {288, 96}, {96, 288}, {288, 288}};

void polygonPillars(LevelMaker& m, int x0, int y0, int sector, int room) {
    for (int k = 0; k < 4; ++k) {
        const int sides = 7 + (room + k) % 6;
        const double turn = 0.37 * room + 1.3 * k, radius = 56;
        std::vector<std::pair<int, int>> corners;
        for (int s = 0; s < sides; ++s) {
            const double a = turn + 2 * M_PI * s / sides;
            corners.push_back({x0 + pillarCentres[k][0] + static_cast<int>(std::lround(radius * std::cos(a))),
                               y0 + pillarCentres[k][1] + static_cast<int>(std::lround(radius * std::sin(a)))});
        }
        m.pillar(corners, sector, 1);
    }
}

void collinearPillars(LevelMaker& m, int x0, int y0, int sector) {
    for (const auto& c : pillarCentres) {
        const int cx = x0 + c[0], cy = y0 + c[1];
        // Edges along (96, 32) and (-24, 72): slanted, and divisible by 8.
        m.pillar({{cx - 36, cy - 52}, {cx + 60, cy - 20}, {cx + 36, cy + 52}, {cx - 60, cy + 20}}, sector, 8);
    }
}

int linedefsPerRoom(bool collinear) { return 2 + 4 * (collinear ? 32 : 9); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || (std::strcmp(argv[1], "polygon") != 0 && std::strcmp(argv[1], "collinear") != 0)) {
        std::fprintf(stderr, "usage: synthetic_level polygon|collinear LINEDEFS OUT.wad\n");
        return 2;
    }
    const bool collinear = std::strcmp(argv[1], "collinear") == 0;
    const long wanted = std::strtol(argv[2], nullptr, 10);
    const double rooms = std::max(1.0, static_cast<double>(wanted) / linedefsPerRoom(collinear));
    const int columns = static_cast<int>(std::ceil(std::sqrt(rooms)));
    const int rows = std::max(1, static_cast<int>(std::lround(rooms / columns)));
    if (columns * roomSize > 65000) {
        std::fprintf(stderr, "synthetic_level: %ld linedefs do not fit in the map's coordinates\n", wanted);
        return 2;
    }
    LevelMaker m;
    const int originX = -columns * roomSize / 2, originY = -rows * roomSize / 2;
    const auto cell = [&](int i, int j) { return j * columns + i; };
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            m.level.sectors.push_back(
                {0, 128, {'F', 'L', 'O', 'O', 'R', '4', '_', '8'}, {'C', 'E', 'I', 'L', '3', '_', '5'}, 160, 0, 0});
            const int x0 = originX + i * roomSize, y0 = originY + j * roomSize;
            if (collinear)
                collinearPillars(m, x0, y0, cell(i, j));
            else
                polygonPillars(m, x0, y0, cell(i, j), cell(i, j));
        }
    // Walls: along each grid line, one linedef per room edge. Walking east
    // or south keeps the room below or west on the right.
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i < columns; ++i) {
            const int x = originX + i * roomSize, y = originY + j * roomSize;
            if (j == 0)
                m.wall(x + roomSize, y, x, y, cell(i, 0), -1);  // bottom edge, walked west
            else
                m.wall(x, y, x + roomSize, y, cell(i, j - 1), j < rows ? cell(i, j) : -1);
        }
    for (int i = 0; i <= columns; ++i)
        for (int j = 0; j < rows; ++j) {
            const int x = originX + i * roomSize, y = originY + j * roomSize;
            if (i == 0)
                m.wall(x, y, x, y + roomSize, cell(0, j), -1);  // left edge, walked north
            else
                m.wall(x, y + roomSize, x, y, cell(i - 1, j), i < columns ? cell(i, j) : -1);
        }
    m.level.things.push_back({static_cast<int16_t>(originX + 192), static_cast<int16_t>(originY + 192), 90, 1, 7});
    WadBuilder wad;
    addLevel(wad, "MAP01", m.level);
    wad.writeTo(argv[3]);
    std::printf("%s: %zu linedefs, %zu sectors, %d x %d rooms\n", argv[3], m.level.linedefs.size(),
                m.level.sectors.size(), columns, rows);
    return 0;
}
