// Drawing contexts: windows' and memory ones, what is selected into them,
// and their mix.
#include "platform/gdi/target.h"

using namespace gdi;

HDC gdiCreateSurfaceDC(QImage* surface, SurfaceChanged changed, void* context) {
    if (!surface) return nullptr;
    HDC__ init;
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

void gdiSetClipRect(HDC dc, const RECT* area) {
    if (!liveContext(dc)) return;
    dc->clipped = area != nullptr;
    if (area) dc->clip = *area;
}

HDC CreateCompatibleDC(HDC dc) {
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
        slot = static_cast<std::remove_reference_t<decltype(slot)>>(o);
        return old;
    };
    switch (o->kind) {
        case ObjectKind::pen:
            return swap(dc->pen);
        case ObjectKind::brush:
            return swap(dc->brush);
        case ObjectKind::bitmap:
            // A bitmap is the target of at most one memory context at a time.
            if (dc->surface || (o->selections > 0 && !o->stock && o != dc->bitmap)) return nullptr;
            return swap(dc->bitmap);
        case ObjectKind::palette:
            return nullptr;
    }
    return nullptr;
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL) {
    Palette* p = findPalette(palette);
    if (!liveContext(dc) || !p) return nullptr;
    Palette* old = dc->palette;
    reselect(old, p);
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
