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

Point16 mapToPixel(int16_t x, int16_t y) {
    // C++ division truncates toward zero, as the view needs (-5 / 8 is 0).
    return {wrap(wrap(x + viewOffsetX) / viewScale), wrap(wrap(-wrap(y + viewOffsetY)) / viewScale)};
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

void resetViewState() {
    viewScale = 8;
    viewOffsetX = 0;
    viewOffsetY = 0;
    currentThing = currentVertex = currentLinedef = currentSector = -1;
    rememberedLinedef = -1;
    currentRightSidedef = currentLeftSidedef = -1;
    highlightList.clear();
}
