/*
 * Backs a drawing context with an in-memory image, so tests draw through the context and read the
 * pixels from the image. Areas the context reports as changed reach the canvas through its own
 * address, handed over as the callback's context.
 */
#include "tests/platform/gdi/canvas.h"

#include <QImage>

namespace {
void record(void* context, const RECT& area) { static_cast<Canvas*>(context)->changes.push_back(area); }
}  // namespace

Canvas::Canvas(int width, int height, COLORREF fill)
    : surface(std::make_unique<QImage>(width, height, QImage::Format_RGB32)) {
    surface->fill(QColor(GetRValue(fill), GetGValue(fill), GetBValue(fill)));
    dc = gdiCreateSurfaceDC(surface.get(), record, this);
}

// Runs before the image member is destroyed, so the context goes first.
Canvas::~Canvas() { gdiReleaseSurfaceDC(dc); }

COLORREF Canvas::at(int x, int y) const {
    const QRgb p = surface->pixel(x, y);
    return RGB(static_cast<BYTE>(qRed(p)), static_cast<BYTE>(qGreen(p)), static_cast<BYTE>(qBlue(p)));
}

std::string Canvas::picture(COLORREF ink) const {
    std::string out;
    for (int y = 0; y < surface->height(); ++y) {
        for (int x = 0; x < surface->width(); ++x) out += at(x, y) == ink ? '#' : '.';
        out += '\n';
    }
    return out;
}
