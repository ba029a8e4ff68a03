// Where a context draws, and the steps every drawing call shares.
#include "platform/gdi/target.h"

#include <QImage>
#include <algorithm>

namespace gdi {

// Rectangles that don't meet give an inverted result, such as left 30 and right 20, which isEmpty
// recognises.
RECT intersect(const RECT& a, const RECT& b) {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

bool isEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

RECT unite(const RECT& a, const RECT& b) {
    // An empty rectangle is skipped whatever its coordinates, so {0, 0, 0, 0} does not stretch the
    // result to the origin.
    if (isEmpty(a)) return b;
    if (isEmpty(b)) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// A negative extent runs back from the corner: x 10 with width -4 covers 6 to 10, right edge
// excluded. Sums are made in 64 bits and then clamped to the LONG range.
RECT spanOf(int x, int y, int width, int height) {
    const auto edge = [](int64_t v) { return static_cast<LONG>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    const int64_t x2 = int64_t{x} + width, y2 = int64_t{y} + height;
    return RECT{edge(std::min<int64_t>(x, x2)), edge(std::min<int64_t>(y, y2)), edge(std::max<int64_t>(x, x2)),
                edge(std::max<int64_t>(y, y2))};
}

namespace {

// A window's image, if it is one the rasteriser can draw on.
Raster surfaceRaster(QImage& image) {
    const QImage::Format f = image.format();
    // The empty Raster has zero width and height, so targetOf gives empty bounds and fillWith
    // draws nothing.
    if (image.isNull() || (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32)) return Raster{};
    return Raster{image.bits(), image.width(), image.height(), image.bytesPerLine(), 32};
}

}  // namespace

Target targetOf(HDC dc) {
    Target t;
    // Worked out afresh on each call, since a window resize can replace the image's pixels. A
    // context without a surface must have a bitmap.
    t.raster = dc->surface ? surfaceRaster(*dc->surface) : dc->bitmap->raster();
    t.bounds = RECT{0, 0, t.raster.width, t.raster.height};
    if (dc->clipped) t.bounds = intersect(t.bounds, dc->clip);
    return t;
}

void report(HDC dc, const RECT& area) {
    if (dc->changed && !isEmpty(area)) dc->changed(dc->context, area);
}

uint32_t pixelFor(HDC dc, COLORREF c, int depth) { return pixelOf(c, *dc->palette, depth); }

PixelOp opFor(HDC dc, MixTable table, COLORREF c, int depth) {
    // The source is fixed at 0, so this suits mixes that don't read it.
    return reduceMix(table, pixelFor(dc, c, depth), 0, depth);
}

RECT fillWith(HDC dc, const Target& t, RECT area, MixTable table, const Brush* brush) {
    // fillArea does no clipping of its own and relies on this. The clipped area is also what
    // callers get back.
    area = intersect(area, t.bounds);
    if (isEmpty(area)) return area;
    fillArea(t.raster, area, opFor(dc, table, brush ? brush->colour : 0, t.raster.depth));
    return area;
}

bool inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

namespace {

template <typename Pixel>
Pixel& pixelAt(const Raster& r, int x, int y) {
    return reinterpret_cast<Pixel*>(r.bits + y * r.stride)[x];
}

}  // namespace

// Neither this nor writePixel checks its coordinates; they must lie inside the raster.
uint32_t readPixel(const Raster& r, int x, int y) {
    return r.depth == 8 ? pixelAt<uint8_t>(r, x, y) : pixelAt<uint32_t>(r, x, y);
}

void writePixel(const Raster& r, int x, int y, uint32_t v) {
    if (r.depth == 8)
        pixelAt<uint8_t>(r, x, y) = static_cast<uint8_t>(v);
    else
        pixelAt<uint32_t>(r, x, y) = v;
}

}  // namespace gdi
