#include "editor/view/pick.h"

#include <optional>
#include <span>

#include "editor/level/level.h"
#include "editor/view/map_draw.h"

namespace {

// Squared pixel distances in 64 bits: two 16-bit pixels lie up to 65535
// apart, and the square of that does not fit 32 bits.
int64_t squaredDistance(Point16 a, int16_t px, int16_t py) {
    const int64_t dx = a.x - px;
    const int64_t dy = a.y - py;
    return dx * dx + dy * dy;
}

// Nothing 1000 pixels or more away is picked.
constexpr int64_t pickLimit = 1'000'000;

// Nearest first: an equal distance never replaces the one found first, so
// the lowest index wins a tie. `position` gives an object's pixel, or none
// for an object that has no place.
template <class Position>
int16_t nearest(int16_t count, Position position, int16_t px, int16_t py) {
    int64_t best = pickLimit;
    int16_t result = -1;
    for (int16_t i = 0; i < count; ++i) {
        const std::optional<Point16> p = position(i);
        if (!p) continue;
        const int64_t d = squaredDistance(*p, px, py);
        if (d < best) {
            best = d;
            result = i;
        }
    }
    return result;
}

// The mark test, then the nearest test, over records with an x and a y.
template <class R>
int16_t pickMarked(std::span<const R> records, int16_t half, int16_t px, int16_t py) {
    const auto count = static_cast<int16_t>(records.size());
    auto position = [&](int16_t i) {
        return mapToPixel(records[static_cast<size_t>(i)].x, records[static_cast<size_t>(i)].y);
    };
    for (int16_t i = 0; i < count; ++i)
        if (markContains(position(i), half, px, py)) return i;
    return nearest(
        count, [&](int16_t i) { return std::optional<Point16>(position(i)); }, px, py);
}

}  // namespace

bool markContains(Point16 mark, int16_t half, int16_t px, int16_t py) {
    return mark.x - half <= px && px < mark.x + half && mark.y - half <= py && py < mark.y + half;
}

int16_t pickThing(int16_t px, int16_t py) {
    if (!level.things) return -1;
    return pickMarked<Thing>(level.things->records(), thingMarkHalf, px, py);
}

int16_t pickVertex(int16_t px, int16_t py) {
    if (!level.vertexes) return -1;
    return pickMarked<Vertex>(level.vertexes->records(), vertexMarkHalf, px, py);
}

int16_t pickLinedef(int16_t px, int16_t py) {
    if (!level.vertexes || !level.linedefs) return -1;
    std::span<const Linedef> lines = level.linedefs->records();
    // A linedef whose vertexes lie outside the array has no midpoint and is
    // never picked.
    auto position = [&](int16_t i) -> std::optional<Point16> {
        const Linedef& l = lines[static_cast<size_t>(i)];
        const Vertex* s = level.vertexes->at(l.startVertex);
        const Vertex* e = level.vertexes->at(l.endVertex);
        if (!s || !e) return std::nullopt;
        const Point16 mid = midpoint(*s, *e);
        return mapToPixel(mid.x, mid.y);
    };
    return nearest(static_cast<int16_t>(lines.size()), position, px, py);
}
