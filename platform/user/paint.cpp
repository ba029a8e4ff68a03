// Painting: each surface window keeps its invalid area and erase flag; the
// message loop makes WM_PAINT of them when nothing else waits, BeginPaint
// sends WM_ERASEBKGND first. Drawing contexts are the gdi services' contexts
// over the window's surface; what they change is shown by update(), never by
// an immediate repaint.
#include <QImage>
#include <QRect>
#include <QWidget>
#include <algorithm>

#include "platform/gdi/surface.h"
#include "platform/user/window_internal.h"

namespace {

RECT clientRect(HWND window) {
    RECT r;
    GetClientRect(window, &r);
    return r;
}

RECT unite(const RECT& a, const RECT& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

bool isEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

bool contains(const RECT& outer, const RECT& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

void invalidate(HWND window, const RECT* rect, bool erase) {
    if (window->surface == nullptr) {
        window->widget->update();  // a control of the toolkit paints itself
        return;
    }
    RECT area = rect ? *rect : clientRect(window);
    RECT client = clientRect(window);
    area = {std::max(area.left, client.left), std::max(area.top, client.top), std::min(area.right, client.right),
            std::min(area.bottom, client.bottom)};
    if (isEmpty(area)) return;
    window->updateRect = window->updatePending ? unite(window->updateRect, area) : area;
    window->updatePending = true;
    window->erasePending = window->erasePending || erase;
    wakeMessageLoop();
}

HDC newSurfaceDC(HWND window) {
    HDC dc = gdiCreateSurfaceDC(window->surface.get(), surfaceChanged, window);
    window->openDCs.push_back(dc);
    return dc;
}

}  // namespace

void surfaceChanged(void* context, const RECT& area) {
    auto* window = static_cast<HWND>(context);
    if (!isLiveWindow(window)) return;
    window->client->update(QRect(area.left, area.top, area.right - area.left, area.bottom - area.top));
}

void invalidateWhole(HWND window, bool erase) { invalidate(window, nullptr, erase); }

// Only windows that can be seen are painted; the others keep their invalid area.
bool takePaintMessage(HWND filter, MSG* msg) {
    for (HWND w : userState::windows) {
        if (!w->updatePending || !w->client->isVisible()) continue;
        bool matches = filter == nullptr;
        for (HWND a = w; a != nullptr && !matches; a = a->parent) matches = a == filter;
        if (!matches) continue;
        *msg = MSG{w, WM_PAINT, 0, 0, 0, {}, 0};
        return true;
    }
    return false;
}

void releaseWindowDCs(HWND window) {
    for (HDC dc : window->openDCs) gdiReleaseSurfaceDC(dc);
    window->openDCs.clear();
    if (window->ownDC != nullptr) gdiReleaseSurfaceDC(window->ownDC);
    window->ownDC = nullptr;
}

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
    if (window == nullptr) {
        for (HWND w : userState::windows) invalidate(w, nullptr, erase != FALSE);
        return TRUE;
    }
    if (!isLiveWindow(window)) return FALSE;
    invalidate(window, rect, erase != FALSE);
    return TRUE;
}

// The invalid area is one rectangle here; validating a part of it leaves all
// of it invalid, unless the part covers it.
BOOL ValidateRect(HWND window, const RECT* rect) {
    if (!isLiveWindow(window)) return FALSE;
    if (rect == nullptr || contains(*rect, window->updateRect)) {
        window->updatePending = false;
        window->erasePending = false;
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND window, RECT* rect, BOOL) {
    if (!isLiveWindow(window)) return FALSE;
    if (rect != nullptr) *rect = window->updatePending ? window->updateRect : RECT{0, 0, 0, 0};
    return window->updatePending ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND window) {
    if (!isLiveWindow(window)) return FALSE;
    if (window->updatePending && window->client->isVisible()) SendMessage(window, WM_PAINT, 0, 0);
    return TRUE;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    if (!isLiveWindow(window) || paint == nullptr || window->surface == nullptr) return nullptr;
    *paint = PAINTSTRUCT{};
    paint->hdc = window->ownDC ? window->ownDC : newSurfaceDC(window);
    paint->rcPaint = window->updatePending ? window->updateRect : RECT{0, 0, 0, 0};
    bool erase = window->erasePending;
    window->updatePending = false;
    window->erasePending = false;
    // Erasing and painting touch only the invalid area.
    gdiSetClipRect(paint->hdc, &paint->rcPaint);
    if (erase) {
        paint->fErase = SendMessage(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) ? FALSE : TRUE;
    }
    return paint->hdc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
    if (!isLiveWindow(window) || paint == nullptr) return FALSE;
    const RECT& r = paint->rcPaint;
    window->client->update(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
    if (paint->hdc == window->ownDC) {
        gdiSetClipRect(paint->hdc, nullptr);
    } else {
        ReleaseDC(window, paint->hdc);
    }
    return TRUE;
}

HDC GetDC(HWND window) {
    if (!isLiveWindow(window) || window->surface == nullptr) return nullptr;
    return window->ownDC ? window->ownDC : newSurfaceDC(window);
}

int ReleaseDC(HWND window, HDC dc) {
    if (!isLiveWindow(window) || dc == nullptr) return 0;
    if (dc == window->ownDC) return 1;  // a window's own context lives as long as the window
    auto& open = window->openDCs;
    auto it = std::find(open.begin(), open.end(), dc);
    if (it == open.end()) return 0;
    open.erase(it);
    gdiReleaseSurfaceDC(dc);
    return 1;
}
