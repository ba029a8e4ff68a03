// Drawing contexts: their targets and the calls that only read or set state.
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"

#include <QImage>

#include <cstdint>

// A drawing context. A surface DC draws into a window's image and reports
// every touched area to the window.
struct HDC__ {
    QImage* surface = nullptr;
    SurfaceChanged changed = nullptr;
    void* context = nullptr;
};

namespace {

bool inside(const QImage& image, int x, int y) { return x >= 0 && y >= 0 && x < image.width() && y < image.height(); }

// RGB32 keeps 0xffRRGGBB; a COLORREF is 0x00BBGGRR.
uint32_t toPixel(COLORREF c) { return 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }
COLORREF toColour(uint32_t p) { return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p)); }

void report(HDC dc, const RECT& area) {
    if (dc->changed) dc->changed(dc->context, area);
}

}  // namespace

HDC gdiCreateSurfaceDC(QImage* surface, SurfaceChanged changed, void* context) {
    return new HDC__{surface, changed, context};
}

// Every call reads the image's current size and bits, so a resize needs no
// cached state refreshed.
void gdiSurfaceResized(HDC) {}

void gdiReleaseSurfaceDC(HDC dc) { delete dc; }

COLORREF GetPixel(HDC dc, int x, int y) {
    if (!dc || !dc->surface || !inside(*dc->surface, x, y)) return CLR_INVALID;
    return toColour(reinterpret_cast<const uint32_t*>(dc->surface->constScanLine(y))[x]);
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) {
    if (!dc || !dc->surface || !inside(*dc->surface, x, y)) return CLR_INVALID;
    reinterpret_cast<uint32_t*>(dc->surface->scanLine(y))[x] = toPixel(colour);
    report(dc, RECT{x, y, x + 1, y + 1});
    return colour;
}
