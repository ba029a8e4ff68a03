#include "editor/state/view_state.h"

#include <algorithm>

int16_t viewScale = 8;
int16_t viewOffsetX = 0;
int16_t viewOffsetY = 0;

int16_t currentThing = -1;
int16_t currentVertex = -1;
int16_t currentLinedef = -1;
int16_t currentSector = -1;
int16_t rememberedLinedef = -1;
int16_t currentRightSidedef = -1;
int16_t currentLeftSidedef = -1;
std::vector<int16_t> highlightList;

bool dragging = false;
bool drawingLines = false;
bool tracingSector = false;
bool sectorSideRight = false;
bool highlightShown = false;
int16_t previousPick = -1;
int16_t lastPick = -1;
int16_t chainFirstLinedef = -1;

PixelTransform::PixelTransform() : scale_(viewScale), offsetX_(viewOffsetX), offsetY_(viewOffsetY) {
    const uint64_t d = scale_ > 0 ? static_cast<uint64_t>(scale_) : 1;
    multiplier_ = ((uint64_t{1} << 32) + d - 1) / d;
}

bool PixelTransform::isCurrent() const {
    return scale_ == viewScale && offsetX_ == viewOffsetX && offsetY_ == viewOffsetY;
}

// The paint transforms every line's ends one call at a time: the transform
// is made again only when the view has changed.
Point16 mapToPixel(int16_t x, int16_t y) {
    static PixelTransform view;
    if (!view.isCurrent()) view = PixelTransform();
    return view(x, y);
}

Point16 pixelToMap(int16_t px, int16_t py) {
    return {wrap(wrap(px * viewScale) - viewOffsetX), wrap(-wrap(wrap(py * viewScale) + viewOffsetY))};
}

void fitView(std::span<const Vertex> vertexes) {
    viewScale = 8;
    int16_t minX = 32000, minY = 32000, maxX = -32000, maxY = -32000;
    for (const Vertex& v : vertexes) {
        minX = std::min(minX, v.x);
        minY = std::min(minY, v.y);
        maxX = std::max(maxX, v.x);
        maxY = std::max(maxY, v.y);
    }
    viewOffsetX = wrap(viewReferenceX * 8 + wrap(-wrap(minX + maxX)) / 2);
    viewOffsetY = wrap(wrap(-wrap(minY + maxY)) / 2 - viewReferenceY * 8);
}

Point16 midpoint(const Vertex& s, const Vertex& e) {
    return {static_cast<int16_t>((s.x + e.x) / 2), static_cast<int16_t>((s.y + e.y) / 2)};
}

void resetModeFlags() {
    dragging = drawingLines = tracingSector = sectorSideRight = highlightShown = false;
    previousPick = lastPick = -1;
    chainFirstLinedef = -1;
}

void resetViewState() {
    viewScale = 8;
    viewOffsetX = 0;
    viewOffsetY = 0;
    currentThing = currentVertex = currentLinedef = currentSector = -1;
    rememberedLinedef = -1;
    currentRightSidedef = currentLeftSidedef = -1;
    highlightList.clear();
    // A drag and a chain's or trace's picks name records of the level that
    // goes: the drag ends, and a chain or trace goes on from its next pick.
    dragging = false;
    previousPick = lastPick = -1;
}
