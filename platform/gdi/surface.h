// platform-internal: a window's persistent drawing surface, owned by the user layer's window.
#pragma once
#include "platform/win_types.h"
class QImage;
// A drawing context whose target is `surface` (QImage::Format_RGB32, logical pixels, the size of the
// window's client area). After every drawing call, `changed(context, area)` reports the touched area
// so the window can call update() on it (never repaint()). The DC stays valid until released; when the
// window resizes, it replaces the image's contents in place (same QImage object, new size, old pixels
// kept at the top left) and calls gdiSurfaceResized(dc).
using SurfaceChanged = void (*)(void* context, const RECT& area);
HDC gdiCreateSurfaceDC(QImage* surface, SurfaceChanged changed, void* context);
void gdiSurfaceResized(HDC dc);
void gdiReleaseSurfaceDC(HDC dc);

// Added for the user layer's painting: limits every drawing call of `dc` to
// `area` (nullptr lifts the limit). Begin-paint sets the update area, so an
// inverting paint cannot touch the pixels outside what was erased; end-paint
// lifts it again.
void gdiSetClipRect(HDC dc, const RECT* area);
