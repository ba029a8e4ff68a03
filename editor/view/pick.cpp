#include "editor/view/pick.h"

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

// The first object whose mark square holds the pointer, else the nearest
// one below the limit: one pass, which stops at the first square that holds
// the pointer. An equal distance never replaces the one found first, so the
// lowest index wins a tie.
template <class R>
int16_t pickMarked(std::span<const R> records, int16_t half, int16_t px, int16_t py) {
    int64_t best = pickLimit;
    int16_t result = -1;
    const PixelTransform toPixel;
    const auto count = static_cast<int16_t>(records.size());
    for (int16_t i = 0; i < count; ++i) {
        const R& r = records[static_cast<size_t>(i)];
        const Point16 p = toPixel(r.x, r.y);
        if (markContains(p, half, px, py)) return i;
        const int64_t d = squaredDistance(p, px, py);
        if (d < best) {
            best = d;
            result = i;
        }
    }
    return result;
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
    const std::span<const Vertex> vertexes = level.vertexes->records();
    const std::span<const Linedef> lines = level.linedefs->records();
    const PixelTransform toPixel;
    int64_t best = pickLimit;
    int16_t result = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Linedef& l = lines[i];
        // A linedef whose vertexes lie outside the array has no midpoint and
        // is never picked. (A negative index is a large unsigned one.)
        const auto s = static_cast<size_t>(static_cast<uint16_t>(l.startVertex));
        const auto e = static_cast<size_t>(static_cast<uint16_t>(l.endVertex));
        if (s >= vertexes.size() || e >= vertexes.size()) continue;
        const Point16 mid = midpoint(vertexes[s], vertexes[e]);
        const int64_t d = squaredDistance(toPixel(mid.x, mid.y), px, py);
        if (d < best) {
            best = d;
            result = static_cast<int16_t>(i);
        }
    }
    return result;
}
