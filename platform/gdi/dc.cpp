// Drawing contexts: their targets, selections, mixes, and every drawing call.
#include "platform/gdi/objects.h"

#include <QImage>

#include <algorithm>
#include <unordered_map>
#include <vector>

using namespace gdi;

namespace {

// Without an overlap the edges come out crossed instead of zeroed: 0..4 against 6..9 gives left 6,
// right 4. isEmpty recognises that form, so test with it before taking a width or height.
RECT intersect(const RECT& a, const RECT& b) {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

bool isEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

// An empty operand is dropped, not merged. Rectangle starts from {0, 0, 0, 0}, and without these
// tests a box at 10..14 would grow to 0..14 and be reported too large.
RECT unite(const RECT& a, const RECT& b) {
    if (isEmpty(a)) return b;
    if (isEmpty(b)) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// A rectangle from a corner and a signed extent, without overflow.
RECT spanOf(int x, int y, int width, int height) {
    const auto edge = [](int64_t v) {
        return static_cast<LONG>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    };
    // The far corner is computed in 64 bits because x + width can leave the int range. Ordering
    // the corners then lets an extent be negative: x 10 with width -4 covers 6..10.
    const int64_t x2 = int64_t{x} + width, y2 = int64_t{y} + height;
    return RECT{edge(std::min<int64_t>(x, x2)), edge(std::min<int64_t>(y, y2)), edge(std::max<int64_t>(x, x2)),
                edge(std::max<int64_t>(y, y2))};
}

// Where a context draws: its pixels, and the part of them it may touch.
struct Target {
    Raster raster;
    // Half-open, and within the raster because targetOf starts from its full size and can only
    // shrink it. Code that has clipped to these bounds may index the raster without another check.
    RECT bounds;
};

Raster surfaceRaster(QImage& image) {
    const QImage::Format f = image.format();
    // Both accepted formats store one pixel in 32 bits, which is what the depth given below
    // promises to pixelAt.
    if (image.isNull() || (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32)) return Raster{};
    // The non-const bits() detaches an image that shares its data, so drawing changes this image
    // alone. The pointer holds only while the image keeps its buffer, so it is fetched for each
    // call and not stored.
    return Raster{image.bits(), image.width(), image.height(), image.bytesPerLine(), 32};
}

Target targetOf(HDC dc) {
    Target t;
    // A set surface decides the target; the bitmap is looked at only without one, so a context
    // with neither would crash here.
    t.raster = dc->surface ? surfaceRaster(*dc->surface) : dc->bitmap->raster();
    t.bounds = RECT{0, 0, t.raster.width, t.raster.height};
    // The clip narrows the bounds but leaves the raster whole, so coordinates keep counting from
    // the target's own corner.
    if (dc->clipped) t.bounds = intersect(t.bounds, dc->clip);
    return t;
}

// Call it after the pixels are written, as the callback may read them. Clipped-away drawing passes
// an empty area and stays silent.
void report(HDC dc, const RECT& area) {
    if (dc->changed && !isEmpty(area)) dc->changed(dc->context, area);
}

uint32_t pixelFor(HDC dc, COLORREF c, int depth) { return pixelOf(c, *dc->palette, depth); }

// A pen or brush colour through a mix, for one target.
PixelOp opFor(HDC dc, MixTable table, COLORREF c, int depth) {
    // The 0 is the source operand, so this suits only mixes that read no source. PatBlt turns the
    // others away before it reaches fillWith.
    return reduceMix(table, pixelFor(dc, c, depth), 0, depth);
}

// Applies `table` with the brush `brush` over `area`, clipped to the target.
RECT fillWith(HDC dc, const Target& t, RECT area, MixTable table, const Brush* brush) {
    // The clipped rectangle is also the return value, so callers report what was painted and not
    // what was asked for.
    area = intersect(area, t.bounds);
    if (isEmpty(area)) return area;
    // Without a brush the pattern is colour 0. InvertRect relies on its mix ignoring the pattern;
    // for a hollow brush in PatBlt or BitBlt, a mix that reads the pattern sees black.
    fillArea(t.raster, area, opFor(dc, table, brush ? brush->colour : 0, t.raster.depth));
    return area;
}

bool inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

template <typename Pixel>
Pixel& pixelAt(const Raster& r, int x, int y) {
    // The stride counts bytes, so the row is found on the byte pointer before the cast; x then
    // counts whole pixels. With stride 12, the 32-bit pixel (1, 2) starts at byte 2 * 12 + 4 = 28.
    // Nothing is range-checked here.
    return reinterpret_cast<Pixel*>(r.bits + y * r.stride)[x];
}

uint32_t readPixel(const Raster& r, int x, int y) {
    return r.depth == 8 ? pixelAt<uint8_t>(r, x, y) : pixelAt<uint32_t>(r, x, y);
}

void writePixel(const Raster& r, int x, int y, uint32_t v) {
    if (r.depth == 8)
        pixelAt<uint8_t>(r, x, y) = static_cast<uint8_t>(v);
    else
        pixelAt<uint32_t>(r, x, y) = v;
}

// Source pixels turned into the destination's format: an 8-bit source shows
// through its own context's palette; a colour going into an 8-bit target
// takes the nearest entry of the target context's palette.
class PixelConverter {
public:
    PixelConverter(HDC source, int sourceDepth, HDC dest, int destDepth)
        : source_(source), sourceDepth_(sourceDepth), dest_(dest), destDepth_(destDepth) {}
    uint32_t operator()(uint32_t s) {
        // Equal depths copy the raw value. Between two 8-bit contexts this moves palette indexes,
        // not colours, so a block can look different under the other palette.
        if (sourceDepth_ == destDepth_) return s;
        const COLORREF c = colourOf(s, *source_->palette, sourceDepth_);
        // The 0 is a placeholder, replaced at once when the colour is new. Repeated colours skip
        // the conversion through pixelFor.
        auto [it, added] = cache_.try_emplace(c, 0);
        if (added) it->second = pixelFor(dest_, c, destDepth_);
        return it->second;
    }

private:
    HDC source_;
    int sourceDepth_;
    HDC dest_;
    int destDepth_;
    // Valid for one transfer: readBlock builds a new converter each time, so a palette selected
    // later cannot meet old results.
    std::unordered_map<COLORREF, uint32_t> cache_;
};

// The source block in the destination's format, read before anything is
// written, so a transfer within one context may overlap itself.
std::vector<uint32_t> readBlock(HDC source, const Raster& from, int sx, int sy, const RECT& area, HDC dest,
                                int destDepth) {
    PixelConverter convert(source, from.depth, dest, destDepth);
    std::vector<uint32_t> block;
    // The area must not be empty, since a negative extent would turn into a huge size; BitBlt
    // returns before that. Pixels go in row by row from the top, the order in which writeBlock
    // takes them out.
    block.reserve(static_cast<size_t>(area.right - area.left) * (area.bottom - area.top));
    for (LONG y = 0; y < area.bottom - area.top; ++y)
        for (LONG x = 0; x < area.right - area.left; ++x) block.push_back(convert(readPixel(from, sx + x, sy + y)));
    return block;
}

void writeBlock(const Raster& to, const RECT& area, const std::vector<uint32_t>& block, MixTable table,
                uint32_t pattern) {
    size_t i = 0;
    // A plain copy does not depend on the old pixels, so it skips both reading them and reducing
    // the mix.
    if (table == ternaryMix(SRCCOPY)) {
        for (LONG y = area.top; y < area.bottom; ++y)
            for (LONG x = area.left; x < area.right; ++x) writePixel(to, x, y, block[i++]);
        return;
    }
    for (LONG y = area.top; y < area.bottom; ++y)
        for (LONG x = area.left; x < area.right; ++x, ++i) {
            // The source value is part of the mix, so it is reduced again for each pixel. A kept
            // bit survives unless flipped, and a dropped bit becomes the flip bit: D 0xAA with
            // keep 0xFF and flip 0x0F gives 0xA5.
            const PixelOp op = reduceMix(table, pattern, block[i], to.depth);
            writePixel(to, x, y, (readPixel(to, x, y) & op.keep) ^ op.flip);
        }
}

}  // namespace

// --- Contexts -------------------------------------------------------------------

HDC gdiCreateSurfaceDC(QImage* surface, SurfaceChanged changed, void* context) {
    if (!surface) return nullptr;
    HDC__ init;
    // The context refers to the caller's image, which must outlive it. A set surface also marks a
    // window's context: DeleteDC and bitmap selection refuse it, and gdiReleaseSurfaceDC frees it.
    init.surface = surface;
    init.changed = changed;
    init.context = context;
    return newContext(init);
}

// Every call reads the image's current size and bits, so a resize needs no
// cached state refreshed.
void gdiSurfaceResized(HDC) {}

void gdiReleaseSurfaceDC(HDC dc) {
    if (liveContext(dc) && dc->surface) freeContext(dc);
}

// Null lifts the clip, while an empty rectangle blocks all drawing. The clip also limits GetPixel,
// which answers CLR_INVALID outside it.
void gdiSetClipRect(HDC dc, const RECT* area) {
    if (!liveContext(dc)) return;
    dc->clipped = area != nullptr;
    if (area) dc->clip = *area;
}

HDC CreateCompatibleDC(HDC dc) {
    // The given context is only checked for being alive; nothing is taken over from it, and null
    // is accepted.
    if (dc && !liveContext(dc)) return nullptr;
    HDC__ init;
    init.bitmap = stockBitmap();
    return newContext(init);
}

BOOL DeleteDC(HDC dc) {
    // A window's context belongs to its window, which releases it.
    if (!liveContext(dc) || dc->surface) return FALSE;
    freeContext(dc);
    return TRUE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    HGDIOBJ__* o = findObject(object);
    if (!liveContext(dc) || !o) return nullptr;
    const auto swap = [o](auto*& slot) -> HGDIOBJ {
        HGDIOBJ__* old = slot;
        reselect(old, o);
        // The downcast is right only because the switch below pairs each kind with the slot of
        // that type. A new kind needs its own matching slot.
        slot = static_cast<std::remove_reference_t<decltype(slot)>>(o);
        return old;
    };
    switch (o->kind) {
    case ObjectKind::pen: return swap(dc->pen);
    case ObjectKind::brush: return swap(dc->brush);
    // The stock bitmap is exempt from the limit because every new memory context starts with it.
    // Selecting the bitmap that this context already holds is allowed too.
    case ObjectKind::bitmap:
        // A bitmap is the target of at most one memory context at a time.
        if (dc->surface || (o->selections > 0 && !o->stock && o != dc->bitmap)) return nullptr;
        return swap(dc->bitmap);
    case ObjectKind::palette: return nullptr;
    }
    return nullptr;
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL) {
    Palette* p = findPalette(palette);
    if (!liveContext(dc) || !p) return nullptr;
    Palette* old = dc->palette;
    reselect(old, p);
    // Stored 8-bit pixels keep their indexes, so an existing picture changes its colours with the
    // new palette.
    dc->palette = p;
    return old;
}

UINT RealizePalette(HDC dc) { return liveContext(dc) ? static_cast<UINT>(dc->palette->entries.size()) : 0; }

int SetROP2(HDC dc, int mix) {
    if (!liveContext(dc) || mix < R2_BLACK || mix > R2_WHITE) return 0;
    const int old = dc->rop2;
    dc->rop2 = mix;
    return old;
}

int GetROP2(HDC dc) { return liveContext(dc) ? dc->rop2 : 0; }

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    if (!liveContext(dc)) return nullptr;
    const UINT depth = dc->bitmap ? static_cast<UINT>(dc->bitmap->depth) : 8;
    return CreateBitmap(width, height, 1, depth, nullptr);
}

// --- Lines and areas ------------------------------------------------------------

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
    if (!liveContext(dc)) return FALSE;
    if (previous) *previous = dc->position;
    dc->position = POINT{x, y};
    return TRUE;
}

DWORD MoveTo(HDC dc, int x, int y) {
    POINT old{0, 0};
    // 0 is also the answer for a previous position of (0, 0), so it does not prove failure.
    if (!MoveToEx(dc, x, y, &old)) return 0;
    return MAKELONG(static_cast<WORD>(old.x), static_cast<WORD>(old.y));
}

BOOL LineTo(HDC dc, int x, int y) {
    if (!liveContext(dc)) return FALSE;
    const POINT from = dc->position, to{x, y};
    // Moved before the pen is tested, so a chain of lines goes on from the right point even with a
    // null pen.
    dc->position = to;
    if (dc->pen->null) return TRUE;
    const Target t = targetOf(dc);
    report(dc, drawLine(t.raster, t.bounds, from, to, opFor(dc, binaryMix(dc->rop2), dc->pen->colour, t.raster.depth)));
    return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    if (!liveContext(dc)) return FALSE;
    // Held well inside the 32-bit range, so the edges below can move by one.
    const auto edge = [](int v) { return std::clamp(v, INT32_MIN / 2, INT32_MAX / 2); };
    // Sorting the edges makes swapped corners draw the same figure.
    const RECT box{edge(std::min(left, right)), edge(std::min(top, bottom)), edge(std::max(left, right)),
                   edge(std::max(top, bottom))};
    const Target t = targetOf(dc);
    const MixTable table = binaryMix(dc->rop2);
    const Brush* brush = dc->brush->hollow ? nullptr : dc->brush;
    RECT touched{0, 0, 0, 0};
    if (dc->pen->null) {
        // Without an outline the figure is one pixel smaller each way.
        if (brush) touched = fillWith(dc, t, RECT{box.left, box.top, box.right - 1, box.bottom - 1}, table, brush);
        report(dc, touched);
        return TRUE;
    }
    // The outline's four sides, each pixel once, so an inverting mix inverts
    // every outline pixel exactly once.
    const Brush penColour(false, dc->pen->colour);
    // The top and bottom rows own the corners and the side columns fit between them. A 4 x 3 box
    // gives 4 + 4 + 1 + 1 = 10 pixels. The min and max calls empty the second row or column of a
    // box one pixel thick, so it is not painted twice.
    const RECT sides[] = {
        {box.left, box.top, box.right, std::min(box.top + 1, box.bottom)},
        {box.left, std::max(box.bottom - 1, box.top + 1), box.right, box.bottom},
        {box.left, box.top + 1, std::min(box.left + 1, box.right), box.bottom - 1},
        {std::max(box.right - 1, box.left + 1), box.top + 1, box.right, box.bottom - 1},
    };
    for (const RECT& side : sides) touched = unite(touched, fillWith(dc, t, side, table, &penColour));
    if (brush)
        touched = unite(touched, fillWith(dc, t, RECT{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1},
                                          table, brush));
    report(dc, touched);
    return TRUE;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    const Brush* b = findBrush(brush);
    if (!liveContext(dc) || !rect || !b) return 0;
    // The rectangle is used as given: with swapped edges it is empty and nothing is drawn, while
    // the call still returns 1.
    if (!b->hollow) report(dc, fillWith(dc, targetOf(dc), *rect, ternaryMix(PATCOPY), b));
    return 1;
}

BOOL InvertRect(HDC dc, const RECT* rect) {
    if (!liveContext(dc) || !rect) return FALSE;
    report(dc, fillWith(dc, targetOf(dc), *rect, ternaryMix(DSTINVERT), nullptr));
    return TRUE;
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
    if (!liveContext(dc) || mixReadsSource(ternaryMix(rop))) return FALSE;
    const Brush* brush = dc->brush->hollow ? nullptr : dc->brush;
    report(dc, fillWith(dc, targetOf(dc), spanOf(x, y, width, height), ternaryMix(rop), brush));
    return TRUE;
}

COLORREF GetPixel(HDC dc, int x, int y) {
    if (!liveContext(dc)) return CLR_INVALID;
    const Target t = targetOf(dc);
    if (!inside(t.bounds, x, y)) return CLR_INVALID;
    return colourOf(readPixel(t.raster, x, y), *dc->palette, t.raster.depth);
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) {
    if (!liveContext(dc)) return CLR_INVALID;
    const Target t = targetOf(dc);
    if (!inside(t.bounds, x, y)) return CLR_INVALID;
    const uint32_t pixel = pixelFor(dc, colour, t.raster.depth);
    writePixel(t.raster, x, y, pixel);
    report(dc, RECT{x, y, x + 1, y + 1});
    // Read back from the stored pixel, so on an 8-bit target it can differ from the colour asked
    // for.
    return colourOf(pixel, *dc->palette, t.raster.depth);
}

// --- Block transfers ------------------------------------------------------------

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop) {
    const MixTable table = ternaryMix(rop);
    // Comes before the checks because the source may be null here. PatBlt also accepts negative
    // extents, which are refused below for operations that read a source.
    if (!mixReadsSource(table)) return PatBlt(dest, x, y, width, height, rop);
    if (!liveContext(dest) || !liveContext(source) || width <= 0 || height <= 0) return FALSE;
    const Target to = targetOf(dest);
    const Target from = targetOf(source);
    // The destination block, less what falls outside either raster.
    const int64_t dx = int64_t{sourceX} - x, dy = int64_t{sourceY} - y;
    const auto shifted = [](LONG v, int64_t by) {
        return static_cast<LONG>(std::clamp<int64_t>(v - by, INT32_MIN, INT32_MAX));
    };
    // The source raster moved into destination coordinates. With x 10 and sourceX 4, dx is -6, so
    // a source 20 wide covers 6..26, and destination column 10 reads source column 10 - 6 = 4. The
    // source's clip rectangle plays no part.
    const RECT sourceArea{shifted(0, dx), shifted(0, dy), shifted(from.raster.width, dx),
                          shifted(from.raster.height, dy)};
    const RECT area = intersect(intersect(spanOf(x, y, width, height), to.bounds), sourceArea);
    // A block entirely out of sight counts as success.
    if (isEmpty(area)) return TRUE;
    const std::vector<uint32_t> block =
        readBlock(source, from.raster, static_cast<int>(area.left + dx), static_cast<int>(area.top + dy), area,
                  dest, to.raster.depth);
    const Brush* brush = dest->brush->hollow ? nullptr : dest->brush;
    writeBlock(to.raster, area, block, table, pixelFor(dest, brush ? brush->colour : 0, to.raster.depth));
    report(dest, area);
    return TRUE;
}
