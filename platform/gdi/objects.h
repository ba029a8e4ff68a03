// Inside the drawing services: the objects behind the handles, and the
// drawing context's state. Shared by the .cpp files of this folder only.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/surface.h"

class QImage;

enum class ObjectKind { pen, brush, bitmap, palette };

struct HGDIOBJ__ {
    explicit HGDIOBJ__(ObjectKind k) : kind(k) {}
    virtual ~HGDIOBJ__() = default;
    const ObjectKind kind;
    bool stock = false;
    int selections = 0;  // contexts holding it now
};

namespace gdi {

struct Pen : HGDIOBJ__ {
    Pen(bool n, COLORREF c) : HGDIOBJ__(ObjectKind::pen), null(n), colour(c) {}
    bool null;
    COLORREF colour;
};

struct Brush : HGDIOBJ__ {
    Brush(bool h, COLORREF c) : HGDIOBJ__(ObjectKind::brush), hollow(h), colour(c) {}
    bool hollow;
    COLORREF colour;
};

// Rows top first, each padded to an even number of bytes as SetBitmapBits
// has them; 32-bit pixels are kept as 0xffRRGGBB like a window surface.
struct Bitmap : HGDIOBJ__ {
    Bitmap(int w, int h, int d);
    int width, height, depth;
    ptrdiff_t stride;
    std::vector<uint8_t> bits;
    Raster raster();
};

struct Palette : HGDIOBJ__ {
    explicit Palette(std::vector<PALETTEENTRY> e) : HGDIOBJ__(ObjectKind::palette), entries(std::move(e)) {}
    std::vector<PALETTEENTRY> entries;
};

// The live object of that kind behind a handle (stock objects included), or
// nullptr for a stale, foreign or other kind of handle.
Pen* findPen(HGDIOBJ h);
Brush* findBrush(HGDIOBJ h);
Bitmap* findBitmap(HGDIOBJ h);
Palette* findPalette(HGDIOBJ h);
HGDIOBJ__* findObject(HGDIOBJ h);

Pen* stockPen(int index);
Brush* stockBrush(int index);
Bitmap* stockBitmap();
Palette* defaultPalette();

// Colour conversions of a context with palette `pal`: a COLORREF to a pixel
// of a target of `depth`, and a pixel back to its colour.
uint32_t pixelOf(COLORREF c, const Palette& pal, int depth);
COLORREF colourOf(uint32_t pixel, const Palette& pal, int depth);
UINT nearestIndex(const Palette& pal, COLORREF c);

}  // namespace gdi

// A drawing context: a window surface (reporting what it touches) or a
// memory context over its selected bitmap.
struct HDC__ {
    QImage* surface = nullptr;
    SurfaceChanged changed = nullptr;
    void* context = nullptr;
    gdi::Bitmap* bitmap = nullptr;
    gdi::Pen* pen = nullptr;
    gdi::Brush* brush = nullptr;
    gdi::Palette* palette = nullptr;
    int rop2 = R2_COPYPEN;
    POINT position{0, 0};
    bool clipped = false;
    RECT clip{0, 0, 0, 0};
};

namespace gdi {
// Registers a new context, with the default pen, brush and palette selected.
HDC newContext(HDC__ init);
bool liveContext(HDC dc);
// Deselects everything and frees the context.
void freeContext(HDC dc);
// Moves a selection from `old` to `now` (either may be nullptr).
void reselect(HGDIOBJ__* old, HGDIOBJ__* now);
}  // namespace gdi
