#include "editor/view/map_draw.h"

#include <algorithm>
#include <cstdlib>

#include "editor/level/level.h"
#include "editor/state/view_state.h"

int16_t editMode = thingMode;
int16_t thingMarkHalf = 0;
HPEN normalPen = nullptr;
HPEN highlightPen = nullptr;
HPEN erasePen = nullptr;
HBRUSH backgroundBrush = nullptr;

void resetMapDraw() {
    editMode = thingMode;
    thingMarkHalf = 0;
    normalPen = highlightPen = erasePen = nullptr;
    backgroundBrush = nullptr;
}

namespace {

void moveToMap(HDC dc, int16_t x, int16_t y) {
    const Point16 p = mapToPixel(x, y);
    MoveToEx(dc, p.x, p.y, nullptr);
}

void lineToMap(HDC dc, int16_t x, int16_t y) {
    const Point16 p = mapToPixel(x, y);
    LineTo(dc, p.x, p.y);
}

// A short line from the middle of S-E toward the right side of the line:
// direction (dy, -dx), about 16 map units long, as long as the line itself
// when the line is shorter than 32 units. The middle and the direction are
// taken in 32 bits, so a line longer than 32767 units still ticks its right
// side at its true middle; only the tick's end wraps, at the edge of the map.
void drawSideTick(HDC dc, const Vertex& s, const Vertex& e) {
    const Point16 mid = midpoint(s, e);
    const int dx = e.x - s.x;
    const int dy = e.y - s.y;
    const int k = std::max(1, std::max(std::abs(dx), std::abs(dy)) / 16);
    moveToMap(dc, mid.x, mid.y);
    lineToMap(dc, wrap(mid.x + dy / k), wrap(mid.y + -dx / k));
}

}  // namespace

void invertMark(HDC dc, int16_t x, int16_t y, int16_t half) {
    const Point16 p = mapToPixel(x, y);
    const RECT square{wrap(p.x - half), wrap(p.y - half), wrap(p.x + half), wrap(p.y + half)};
    InvertRect(dc, &square);
}

namespace {

void drawAllLinedefs(HDC dc) {
    if (!level.vertexes || !level.linedefs) return;
    for (int16_t i = 0; i < level.linedefs->count(); ++i) drawLinedef(dc, i);
}

void markVertexes(HDC dc) {
    if (!level.vertexes || editMode == thingMode) return;
    for (const Vertex& v : level.vertexes->records()) invertMark(dc, v.x, v.y, vertexMarkHalf);
}

void markThings(HDC dc) {
    if (!level.things || editMode != thingMode) return;
    thingMarkHalf = static_cast<int16_t>(std::max(16 / viewScale, 2));
    for (const Thing& t : level.things->records()) invertMark(dc, t.x, t.y, thingMarkHalf);
}

// The red objects of the active mode: the current linedef in linedef mode,
// the lines of highlightList in sector mode.
void drawHighlights(HDC dc) {
    if (editMode == linedefMode && level.linedefs && currentLinedef >= 0) drawLinedef(dc, currentLinedef);
    if (editMode == sectorMode && level.sectors && currentSector >= 0)
        for (int16_t line : highlightList) drawLinedef(dc, line);
}

}  // namespace

void drawLinedef(HDC dc, int16_t index) {
    if (!level.linedefs || !level.vertexes) return;
    const Linedef* line = level.linedefs->at(index);
    if (!line) return;
    const Vertex* s = level.vertexes->at(line->startVertex);
    const Vertex* e = level.vertexes->at(line->endVertex);
    if (!s || !e) return;
    moveToMap(dc, s->x, s->y);
    lineToMap(dc, e->x, e->y);
    if (editMode == linedefMode || editMode == sectorMode) drawSideTick(dc, *s, *e);
}

void paintMap(HDC dc) {
    const HGDIOBJ blackPen = GetStockObject(BLACK_PEN);
    SelectObject(dc, blackPen);
    SetROP2(dc, R2_NOTMERGEPEN);
    drawAllLinedefs(dc);
    markVertexes(dc);
    markThings(dc);
    SetROP2(dc, R2_COPYPEN);
    SelectObject(dc, highlightPen);
    drawHighlights(dc);
    SelectObject(dc, blackPen);
}
