// Lines, rectangles and single pixels.
#include <algorithm>

#include "platform/gdi/target.h"

using namespace gdi;

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
    if (!liveContext(dc)) return FALSE;
    if (previous) *previous = dc->position;
    dc->position = POINT{x, y};
    return TRUE;
}

DWORD MoveTo(HDC dc, int x, int y) {
    POINT old{0, 0};
    if (!MoveToEx(dc, x, y, &old)) return 0;
    // The casts keep the low 16 bits of each coordinate: (-1, 2) comes back as 0x0002FFFF.
    return MAKELONG(static_cast<WORD>(old.x), static_cast<WORD>(old.y));
}

BOOL LineTo(HDC dc, int x, int y) {
    if (!liveContext(dc)) return FALSE;
    const POINT from = dc->position, to{x, y};
    dc->position = to;
    // A null pen paints and reports nothing, but the current position has already advanced.
    if (dc->pen->null) return TRUE;
    const Target t = targetOf(dc);
    report(dc, drawLine(t.raster, t.bounds, from, to, opFor(dc, binaryMix(dc->rop2), dc->pen->colour, t.raster.depth)));
    return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    if (!liveContext(dc)) return FALSE;
    // Held well inside the 32-bit range, so the edges below can move by one.
    const auto edge = [](int v) { return std::clamp(v, INT32_MIN / 2, INT32_MAX / 2); };
    const RECT box{edge(std::min(left, right)), edge(std::min(top, bottom)), edge(std::max(left, right)),
                   edge(std::max(top, bottom))};
    const Target t = targetOf(dc);
    const MixTable table = binaryMix(dc->rop2);
    // A hollow brush becomes null here, which leaves the inside untouched instead of filling it
    // with colour 0.
    const Brush* brush = dc->brush->hollow ? nullptr : dc->brush;
    RECT touched{0, 0, 0, 0};
    if (dc->pen->null) {
        // Without an outline the figure is one pixel smaller each way.
        if (brush) touched = fillWith(dc, t, RECT{box.left, box.top, box.right - 1, box.bottom - 1}, table, brush);
        // With a null pen and a hollow brush the area is still empty, and report ignores it.
        report(dc, touched);
        return TRUE;
    }
    // The outline's four sides, each pixel once, so an inverting mix inverts
    // every outline pixel exactly once.
    const Brush penColour(false, dc->pen->colour);
    // For a box from (0, 0) to (4, 3) these are rows 0 and 2 in full, then row 1 of columns 0 and
    // 3. The inside filled below is columns 1 and 2 of row 1, so no pixel is mixed twice.
    const RECT sides[] = {
        {box.left, box.top, box.right, std::min(box.top + 1, box.bottom)},
        {box.left, std::max(box.bottom - 1, box.top + 1), box.right, box.bottom},
        {box.left, box.top + 1, std::min(box.left + 1, box.right), box.bottom - 1},
        {std::max(box.right - 1, box.left + 1), box.top + 1, box.right, box.bottom - 1},
    };
    // The sides are gathered into one bounding box, so the figure leads to a single report, which
    // may also cover an unpainted inside.
    for (const RECT& side : sides) touched = unite(touched, fillWith(dc, t, side, table, &penColour));
    if (brush)
        touched = unite(touched,
                        fillWith(dc, t, RECT{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, table, brush));
    report(dc, touched);
    return TRUE;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    const Brush* b = findBrush(brush);
    if (!liveContext(dc) || !rect || !b) return 0;
    // The brush comes from the argument and need not be selected. A hollow one draws nothing, yet
    // the call succeeds.
    if (!b->hollow) report(dc, fillWith(dc, targetOf(dc), *rect, ternaryMix(PATCOPY), b));
    return 1;
}

BOOL InvertRect(HDC dc, const RECT* rect) {
    if (!liveContext(dc) || !rect) return FALSE;
    // No brush is needed, because DSTINVERT depends on the destination alone.
    report(dc, fillWith(dc, targetOf(dc), *rect, ternaryMix(DSTINVERT), nullptr));
    return TRUE;
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
    // An operation that reads a source is refused, since there is no source block to give it.
    if (!liveContext(dc) || mixReadsSource(ternaryMix(rop))) return FALSE;
    const Brush* brush = dc->brush->hollow ? nullptr : dc->brush;
    // spanOf orders the edges, so a negative width or height fills to the left or upwards.
    report(dc, fillWith(dc, targetOf(dc), spanOf(x, y, width, height), ternaryMix(rop), brush));
    return TRUE;
}

COLORREF GetPixel(HDC dc, int x, int y) {
    if (!liveContext(dc)) return CLR_INVALID;
    const Target t = targetOf(dc);
    // The bounds include the clip, so a point on the target but outside the clip is also invalid.
    if (!inside(t.bounds, x, y)) return CLR_INVALID;
    return colourOf(readPixel(t.raster, x, y), *dc->palette, t.raster.depth);
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) {
    if (!liveContext(dc)) return CLR_INVALID;
    const Target t = targetOf(dc);
    if (!inside(t.bounds, x, y)) return CLR_INVALID;
    const uint32_t pixel = pixelFor(dc, colour, t.raster.depth);
    // Stored directly, without the context's mix.
    writePixel(t.raster, x, y, pixel);
    report(dc, RECT{x, y, x + 1, y + 1});
    return colourOf(pixel, *dc->palette, t.raster.depth);
}
