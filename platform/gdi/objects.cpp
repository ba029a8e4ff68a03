// Drawing objects: pens, brushes, bitmaps and palettes, the stock set, the
// table of live handles, and colour conversion through palettes.
#include "platform/gdi/objects.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <unordered_set>

namespace gdi {
namespace {

// Every object and context made and not yet freed; a handle not in here is
// refused, so a stale or foreign handle cannot reach freed memory.
std::unordered_set<HGDIOBJ__*> liveObjects;
std::unordered_set<HDC__*> liveContexts;

// Stock objects stay out of liveObjects, so they add nothing to gdiLiveObjectCount, and
// DeleteObject leaves them alone because of their stock flag.
struct StockSet {
    Brush white{false, RGB(255, 255, 255)}, lightGray{false, RGB(192, 192, 192)}, gray{false, RGB(128, 128, 128)},
        darkGray{false, RGB(64, 64, 64)}, black{false, RGB(0, 0, 0)}, hollow{true, 0};
    Pen whitePen{false, RGB(255, 255, 255)}, blackPen{false, RGB(0, 0, 0)}, nullPen{true, 0};
    Bitmap bitmap{1, 1, 8};
    // The twenty colours a 256-colour display always holds: the first ten and
    // the last ten of its system palette.
    Palette palette{{{0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
                     {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
                     {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
                     {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
                     {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0}}};

    StockSet() {
        for (HGDIOBJ__* o : all()) o->stock = true;
    }
    // The one list behind both the stock flag and the handle search in findObject. A stock object
    // added to the set must be added here too, with the array size raised; otherwise findObject
    // would refuse its handle.
    std::array<HGDIOBJ__*, 11> all() {
        return {&white,    &lightGray, &gray,    &darkGray, &black,  &hollow,
                &whitePen, &blackPen,  &nullPen, &bitmap,   &palette};
    }
};

StockSet& stock() {
    // Built on first use and kept at one address from then on, so pointers to its members can
    // serve as handles.
    static StockSet set;
    return set;
}

template <typename T>
T* track(std::unique_ptr<T> object) {
    // The unique_ptr still owns the object while the set grows, so a throwing insert frees it
    // rather than leaking it. After release, the table entry is what lets DeleteObject find and
    // free it.
    liveObjects.insert(object.get());
    return object.release();
}

template <typename T>
T* findKind(HGDIOBJ h, ObjectKind kind) {
    HGDIOBJ__* o = findObject(h);
    // The kind tag is what makes the static_cast valid, so each derived type must pass its own
    // ObjectKind to the base constructor.
    return o && o->kind == kind ? static_cast<T*>(o) : nullptr;
}

// An index beyond the palette's end stands for its first entry.
uint32_t validIndex(const Palette& pal, uint32_t index) { return index < pal.entries.size() ? index : 0; }

// A pixel holds red in bits 16-23 and blue in the low byte, the reverse of a COLORREF. RGB(166,
// 202, 240) becomes 0xFFA6CAF0.
uint32_t rgbPixel(BYTE r, BYTE g, BYTE b) { return 0xFF000000u | uint32_t{r} << 16 | uint32_t{g} << 8 | b; }

// Bitmaps larger than this are refused rather than risked.
constexpr int64_t maxBitmapBytes = int64_t{1} << 28;

}  // namespace

// The stride rounds a row up to whole 16-bit words: 3 pixels of 8 bits give (24 + 15) / 16 * 2 = 4
// bytes, 5 pixels give 6. The size of `bits` is computed from `stride`, so `stride` must stay
// declared before `bits` in the struct.
Bitmap::Bitmap(int w, int h, int d)
    : HGDIOBJ__(ObjectKind::bitmap),
      width(w),
      height(h),
      depth(d),
      stride((static_cast<ptrdiff_t>(w) * d + 15) / 16 * 2),
      bits(static_cast<size_t>(stride) * static_cast<size_t>(h), 0) {
    // The buffer starts zeroed, so the top byte of each 32-bit pixel is set here to make a new
    // bitmap opaque black, 0xFF000000.
    if (d == 32)
        for (size_t i = 3; i < bits.size(); i += 4) bits[i] = 0xFF;
}

Raster Bitmap::raster() { return Raster{bits.data(), width, height, stride, depth}; }

HGDIOBJ__* findObject(HGDIOBJ h) {
    if (!h) return nullptr;
    // Only the pointer's value is looked up. Nothing is read through it until it has matched a
    // live or stock object, so a stale handle is never dereferenced.
    if (liveObjects.count(h)) return h;
    for (HGDIOBJ__* o : stock().all())
        if (o == h) return o;
    return nullptr;
}

Pen* findPen(HGDIOBJ h) { return findKind<Pen>(h, ObjectKind::pen); }
Brush* findBrush(HGDIOBJ h) { return findKind<Brush>(h, ObjectKind::brush); }
Bitmap* findBitmap(HGDIOBJ h) { return findKind<Bitmap>(h, ObjectKind::bitmap); }
Palette* findPalette(HGDIOBJ h) { return findKind<Palette>(h, ObjectKind::palette); }

// Goes through findPen, so an index that names a stock object of another kind gives nullptr.
Pen* stockPen(int index) { return findPen(GetStockObject(index)); }
Brush* stockBrush(int index) { return findBrush(GetStockObject(index)); }
// GetStockObject has no index for this bitmap; this function is how other code gets it.
Bitmap* stockBitmap() { return &stock().bitmap; }
Palette* defaultPalette() { return &stock().palette; }

// Picks the entry with the smallest squared distance over red, green and blue. The largest
// possible value, 3 * 255 * 255 = 195075, fits easily in an int.
UINT nearestIndex(const Palette& pal, COLORREF c) {
    UINT best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (UINT i = 0; i < pal.entries.size(); ++i) {
        const PALETTEENTRY& e = pal.entries[i];
        const int dr = e.peRed - GetRValue(c), dg = e.peGreen - GetGValue(c), db = e.peBlue - GetBValue(c);
        const int distance = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the lowest index when entries tie, as duplicate colours do.
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

uint32_t pixelOf(COLORREF c, const Palette& pal, int depth) {
    // A high byte of 1 marks a palette index in the low 16 bits instead of a colour. With the
    // default palette 0x01000005 is entry 5: pixel 5 at depth 8, and 0xFF800080 at depth 32.
    // 0x01000030 asks for entry 48, past the twenty, and so becomes entry 0.
    const bool isIndex = (c >> 24) == 1;
    if (depth == 8) return isIndex ? validIndex(pal, c & 0xFFFF) : nearestIndex(pal, c);
    if (!isIndex) return rgbPixel(GetRValue(c), GetGValue(c), GetBValue(c));
    const PALETTEENTRY& e = pal.entries[validIndex(pal, c & 0xFFFF)];
    return rgbPixel(e.peRed, e.peGreen, e.peBlue);
}

// The result is a plain RGB value even for an 8-bit pixel, so the index itself is lost. At 32 bits
// the top byte is dropped.
COLORREF colourOf(uint32_t pixel, const Palette& pal, int depth) {
    if (depth == 8) {
        const PALETTEENTRY& e = pal.entries[validIndex(pal, pixel & 0xFF)];
        return RGB(e.peRed, e.peGreen, e.peBlue);
    }
    return RGB(static_cast<BYTE>(pixel >> 16), static_cast<BYTE>(pixel >> 8), static_cast<BYTE>(pixel));
}

// Pen, brush and palette in `init` are overwritten with the defaults, while its bitmap and surface
// are kept.
HDC newContext(HDC__ init) {
    auto dc = std::make_unique<HDC__>(init);
    dc->pen = stockPen(BLACK_PEN);
    dc->brush = stockBrush(WHITE_BRUSH);
    dc->palette = defaultPalette();
    // Counts the context as a holder of each object, which stops DeleteObject from freeing one it
    // still points to. A missing bitmap is a null pointer, which reselect skips.
    for (HGDIOBJ__* o : std::initializer_list<HGDIOBJ__*>{dc->pen, dc->brush, dc->palette, dc->bitmap})
        reselect(nullptr, o);
    liveContexts.insert(dc.get());
    return dc.release();
}

bool liveContext(HDC dc) { return dc && liveContexts.count(dc); }

// Gives back the counts newContext took, or those of whatever has been selected since. It does not
// check the handle, so `dc` must be live.
void freeContext(HDC dc) {
    for (HGDIOBJ__* o : std::initializer_list<HGDIOBJ__*>{dc->pen, dc->brush, dc->palette, dc->bitmap})
        reselect(o, nullptr);
    liveContexts.erase(dc);
    delete dc;
}

// Only the counts change here; the caller must store the new pointer in the context itself.
// Passing the same object twice leaves its count as it was.
void reselect(HGDIOBJ__* old, HGDIOBJ__* now) {
    if (old) --old->selections;
    if (now) ++now->selections;
}

}  // namespace gdi

using namespace gdi;

HPEN CreatePen(int style, int width, COLORREF colour) {
    // Widths 0 and 1 are both accepted and make the same pen, since the width is not stored.
    if ((style != PS_SOLID && style != PS_NULL) || width < 0 || width > 1) return nullptr;
    return track(std::make_unique<Pen>(style == PS_NULL, colour));
}

HBRUSH CreateSolidBrush(COLORREF colour) { return track(std::make_unique<Brush>(false, colour)); }

HGDIOBJ GetStockObject(int index) {
    StockSet& s = stock();
    switch (index) {
        case WHITE_BRUSH:
            return &s.white;
        case LTGRAY_BRUSH:
            return &s.lightGray;
        case GRAY_BRUSH:
            return &s.gray;
        case DKGRAY_BRUSH:
            return &s.darkGray;
        case BLACK_BRUSH:
            return &s.black;
        case NULL_BRUSH:
            return &s.hollow;
        case WHITE_PEN:
            return &s.whitePen;
        case BLACK_PEN:
            return &s.blackPen;
        case NULL_PEN:
            return &s.nullPen;
        case DEFAULT_PALETTE:
            return &s.palette;
        default:
            return nullptr;
    }
}

BOOL DeleteObject(HGDIOBJ object) {
    HGDIOBJ__* o = findObject(object);
    if (!o) return FALSE;
    // Must come before the selection test: stock objects are often selected, yet deleting one
    // reports success and does nothing.
    if (o->stock) return TRUE;
    // A context still points to the object, so it must be deselected everywhere before it can go.
    if (o->selections > 0) return FALSE;
    liveObjects.erase(o);
    delete o;
    return TRUE;
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (planes != 1 || (bitsPerPixel != 8 && bitsPerPixel != 32) || width <= 0 || height <= 0) return nullptr;
    if (int64_t{width} * height * (bitsPerPixel / 8) > maxBitmapBytes) return nullptr;
    HBITMAP made;
    try {
        made = track(std::make_unique<Bitmap>(width, height, static_cast<int>(bitsPerPixel)));
    } catch (const std::bad_alloc&) {
        // Running out of memory gives a null handle, like a refused size or depth.
        return nullptr;
    }
    // Reads the whole padded buffer, so the caller's rows must be padded too: an 8-bit bitmap of 3
    // by 2 takes 4 * 2 = 8 bytes.
    if (bits) SetBitmapBits(made, static_cast<DWORD>(findBitmap(made)->bits.size()), bits);
    return made;
}

LONG SetBitmapBits(HBITMAP bitmap, DWORD count, const void* bits) {
    Bitmap* b = findBitmap(bitmap);
    if (!b || !bits) return 0;
    // A short count fills from the top row and leaves the rest unchanged; a long one is cut to the
    // bitmap's size.
    const size_t n = std::min<size_t>(count, b->bits.size());
    std::memcpy(b->bits.data(), bits, n);
    // Whatever the caller had in the fourth byte is replaced, keeping stored pixels at 0xffRRGGBB.
    // Only bytes just copied are touched: with n = 6, byte 3 is set and byte 7 is left alone.
    if (b->depth == 32)
        for (size_t i = 3; i < n; i += 4) b->bits[i] = 0xFF;
    return static_cast<LONG>(n);
}

LONG GetBitmapBits(HBITMAP bitmap, LONG count, void* bits) {
    Bitmap* b = findBitmap(bitmap);
    if (!b || !bits || count <= 0) return 0;
    const size_t n = std::min<size_t>(static_cast<size_t>(count), b->bits.size());
    auto* out = static_cast<uint8_t*>(bits);
    std::memcpy(out, b->bits.data(), n);
    // The stored 0xFF is internal, so the caller's copy gets 0 in that byte.
    if (b->depth == 32)
        for (size_t i = 3; i < n; i += 4) out[i] = 0;
    return static_cast<LONG>(n);
}

// Describes bitmaps only; other kinds, and a buffer too small for a BITMAP, give 0. The pixel
// pointer is reported as null, so callers must fetch pixels through GetBitmapBits.
int GetObject(HGDIOBJ object, int size, void* buffer) {
    const Bitmap* b = findBitmap(object);
    if (!b || !buffer || size < static_cast<int>(sizeof(BITMAP))) return 0;
    const BITMAP description{0,      b->width, b->height, static_cast<LONG>(b->stride), 1, static_cast<WORD>(b->depth),
                             nullptr};
    std::memcpy(buffer, &description, sizeof description);
    return static_cast<int>(sizeof description);
}

HPALETTE CreatePalette(const LOGPALETTE* palette) {
    // Refusing an empty palette matters beyond this call: validIndex falls back to entry 0, which
    // must exist. The upper limit keeps every index within an 8-bit pixel.
    if (!palette || palette->palNumEntries == 0 || palette->palNumEntries > 256) return nullptr;
    // The entries run on past the struct's one declared entry, so read them
    // as the bytes they are.
    const auto* bytes = reinterpret_cast<const uint8_t*>(palette) + offsetof(LOGPALETTE, palPalEntry);
    std::vector<PALETTEENTRY> entries(palette->palNumEntries);
    // The caller's block must really hold palNumEntries entries. They are copied, so it may be
    // freed afterwards.
    std::memcpy(entries.data(), bytes, entries.size() * sizeof(PALETTEENTRY));
    return track(std::make_unique<Palette>(std::move(entries)));
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF colour) {
    const Palette* p = findPalette(palette);
    return p ? nearestIndex(*p, colour) : CLR_INVALID;
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
    const Palette* p = findPalette(palette);
    if (!p) return 0;
    // With no buffer the call is a size query, and `start` and `count` are ignored.
    if (!entries) return static_cast<UINT>(p->entries.size());
    // Also keeps the unsigned subtraction below from wrapping. For 20 entries, start 18 and count
    // 5 give 2.
    if (start >= p->entries.size()) return 0;
    const UINT n = std::min<UINT>(count, static_cast<UINT>(p->entries.size()) - start);
    std::copy_n(p->entries.begin() + start, n, entries);
    return n;
}

// Counts contexts as well as objects, but no stock objects.
int gdiLiveObjectCount() { return static_cast<int>(liveObjects.size() + liveContexts.size()); }
