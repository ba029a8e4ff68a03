// The program's icon: a small node tree, a root dividing into two nodes and
// four leaves, in yellow on dark blue, 32 x 32 pixels of 24 bits.
#include <algorithm>
#include <cstdlib>

#include "nodes/window/window_front_end.h"
#include "platform/user/resources.h"

namespace {

constexpr int iconSize = 32;

struct Colour {
    BYTE red, green, blue;
};
constexpr Colour background{0, 0, 128};
constexpr Colour branch{255, 255, 255};
constexpr Colour node{255, 255, 0};

void setPixel(ImageResource& icon, int x, int y, Colour colour) {
    if (x < 0 || y < 0 || x >= icon.width || y >= icon.height) return;
    const size_t at = static_cast<size_t>(y * icon.width + x) * 3;
    icon.pixels[at] = colour.red;
    icon.pixels[at + 1] = colour.green;
    icon.pixels[at + 2] = colour.blue;
}

// Both ends included; steps along the longer axis.
void line(ImageResource& icon, int x0, int y0, int x1, int y1, Colour colour) {
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; ++i) {
        const int x = x0 + (steps == 0 ? 0 : (x1 - x0) * i / steps);
        const int y = y0 + (steps == 0 ? 0 : (y1 - y0) * i / steps);
        setPixel(icon, x, y, colour);
    }
}

void square(ImageResource& icon, int cx, int cy, Colour colour) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) setPixel(icon, cx + dx, cy + dy, colour);
}

ImageResource programIcon() {
    ImageResource icon;
    icon.width = icon.height = iconSize;
    icon.bitsPerPixel = 24;
    icon.pixels.resize(static_cast<size_t>(iconSize * iconSize) * 3);
    for (int y = 0; y < iconSize; ++y)
        for (int x = 0; x < iconSize; ++x) setPixel(icon, x, y, background);
    struct Point {
        int x, y;
    };
    // Node i has the children 2i + 1 and 2i + 2.
    const Point nodes[] = {{16, 4}, {8, 15}, {24, 15}, {4, 27}, {12, 27}, {20, 27}, {28, 27}};
    for (int child = 1; child < 7; ++child) {
        const Point& parent = nodes[(child - 1) / 2];
        line(icon, parent.x, parent.y, nodes[child].x, nodes[child].y, branch);
    }
    for (const Point& p : nodes) square(icon, p.x, p.y, node);
    return icon;
}

}  // namespace

void registerPex11wResources() { registerIconResource(pexIconName, programIcon()); }
