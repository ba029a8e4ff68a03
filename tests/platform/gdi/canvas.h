// A window surface for the drawing tests: the image a window would own, its
// drawing context, and every area the context reported as changed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"

// Held by pointer: only the tests' .cpp files see the toolkit.
class QImage;

struct Canvas {
    Canvas(int width, int height, COLORREF fill = RGB(0, 0, 0));
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    COLORREF at(int x, int y) const;
    // The surface as rows of '#' (pixels of colour `ink`) and '.' (others).
    std::string picture(COLORREF ink = RGB(255, 255, 255)) const;

    // The window's image; the context draws into this very object.
    QImage& image() const { return *surface; }

    std::unique_ptr<QImage> surface;
    HDC dc;
    std::vector<RECT> changes;
};

// A line from (x0, y0) to (x1, y1).
struct Segment {
    int x0, y0, x1, y1;
};
