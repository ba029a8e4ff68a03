// Cursors, icons, bitmaps from resources, and the beep. The platform's
// stock cursors are the toolkit's cursor shapes; SetCursor shows its cursor
// over every window until another is set (the arrow takes the override away).
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>
#include <list>
#include <memory>

#include "platform/gdi/gdi.h"
#include "platform/user/resources.h"
#include "platform/user/window_internal.h"

// Handles here are plain pointers to process-wide entries: a cursor handle points into the fixed
// stockCursors table, an icon handle into the icons list that LoadIcon fills. SetCursor drives the
// application's override cursor, which hides the class cursors that applyClassCursor puts on
// single windows. Resource icons and bitmaps are both decoded by imageFromResource; icons stay a
// QImage, while bitmaps are handed on to CreateBitmap. resetCursors empties the icon list, so it
// must run after the windows that hold icon handles are gone, as resetWindowSystem does.
struct HCURSOR__ {
    int id;
    Qt::CursorShape shape;
};

struct HICON__ {
    ResourceName name;
    QImage image;
};

namespace {

HCURSOR__ stockCursors[] = {{32512, Qt::ArrowCursor},
                            {32513, Qt::IBeamCursor},
                            {32514, Qt::WaitCursor},
                            {32515, Qt::CrossCursor},
                            {32516, Qt::UpArrowCursor}};

HCURSOR currentCursor = &stockCursors[0];
// True while SetCursor has an entry on Qt's override stack. It replaces that entry instead of
// pushing another, so a single restore takes it off.
bool overrideActive = false;

std::list<HICON__> icons;  // loaded once per name; the handles stay valid

QImage stockIcon(int id) {
    // The stock icons: a disc in the colour of their kind.
    QColor colours[] = {Qt::white, Qt::red, Qt::blue, Qt::yellow, Qt::cyan};
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(QColor(192, 192, 192));
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // A disc of radius 12 about (16, 16). LoadIcon passes only 32512 to 32516, so the
            // index runs from 0 to 4: 32513 gives 1, red.
            if ((x - 16) * (x - 16) + (y - 16) * (y - 16) < 144) image.setPixelColor(x, y, colours[(id - 32512) % 5]);
        }
    }
    return image;
}

}  // namespace

QImage imageFromResource(const ImageResource& resource) {
    if (resource.width <= 0 || resource.height <= 0) return QImage();
    QImage image(resource.width, resource.height, QImage::Format_RGB32);
    size_t bytesPerPixel = resource.bitsPerPixel == 8 ? 1 : 3;
    for (int y = 0; y < resource.height; ++y) {
        for (int x = 0; x < resource.width; ++x) {
            // Pixels lie row by row from the top without padding: at width 10 and 3 bytes each, x
            // 2, y 1 starts at (10 + 2) * 3 = 36. A pixel past the end of the data stays black, as
            // does one whose palette index is out of range.
            size_t at =
                (static_cast<size_t>(y) * static_cast<size_t>(resource.width) + static_cast<size_t>(x)) * bytesPerPixel;
            QRgb rgb = qRgb(0, 0, 0);
            if (at + bytesPerPixel <= resource.pixels.size()) {
                if (bytesPerPixel == 1) {
                    BYTE index = resource.pixels[at];
                    COLORREF c = index < resource.palette.size() ? resource.palette[index] : 0;
                    rgb = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
                } else {
                    rgb = qRgb(resource.pixels[at], resource.pixels[at + 1], resource.pixels[at + 2]);
                }
            }
            image.setPixel(x, y, rgb);
        }
    }
    return image;
}

HCURSOR LoadCursor(HINSTANCE, LPCSTR name) {
    if (!IS_INTRESOURCE(name)) return nullptr;  // the program has no cursor resources of its own
    int id = static_cast<int>(reinterpret_cast<uintptr_t>(name));
    for (HCURSOR__& c : stockCursors) {
        if (c.id == id) return &c;
    }
    return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR previous = currentCursor;
    currentCursor = cursor;
    // A null cursor means a hidden pointer, which also needs an override.
    Qt::CursorShape shape = cursor ? cursor->shape : Qt::BlankCursor;
    if (shape == Qt::ArrowCursor) {
        // With the override gone, windows show their class cursors again, which need not be the
        // arrow.
        if (overrideActive) QGuiApplication::restoreOverrideCursor();
        overrideActive = false;
    } else if (overrideActive) {
        QGuiApplication::changeOverrideCursor(QCursor(shape));
    } else {
        QGuiApplication::setOverrideCursor(QCursor(shape));
        overrideActive = true;
    }
    return previous;
}

HCURSOR GetCursor() { return currentCursor; }

void applyClassCursor(HWND window) {
    HCURSOR cursor = window->windowClass->cursor;
    if (cursor != nullptr) window->client->setCursor(QCursor(cursor->shape));
}

void resetCursors() {
    SetCursor(&stockCursors[0]);
    icons.clear();
}

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
    ResourceName key(name);
    bool stock = instance == nullptr && key.number >= 32512 && key.number <= 32516;
    for (HICON__& icon : icons) {
        if (icon.name == key) return &icon;
    }
    const ImageResource* resource = stock ? nullptr : findIconResource(key);
    // A failed lookup is not kept in the list, so a later call searches again.
    if (!stock && resource == nullptr) return nullptr;
    icons.push_back({key, stock ? stockIcon(key.number) : imageFromResource(*resource)});
    return &icons.back();
}

QImage iconImage(HICON icon) { return icon ? icon->image : QImage(); }

// An 8-bit bitmap with the resource's palette, or a 24-bit one.
HBITMAP LoadBitmap(HINSTANCE, LPCSTR name) {
    const ImageResource* resource = findBitmapResource(name);
    if (resource == nullptr) return nullptr;
    QImage image = imageFromResource(*resource);
    std::vector<BYTE> bits;
    bits.reserve(static_cast<size_t>(image.width() * image.height() * 4));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            QRgb p = image.pixel(x, y);
            // Rows of 32-bit pixels: blue, green, red, unused.
            bits.insert(bits.end(),
                        {static_cast<BYTE>(qBlue(p)), static_cast<BYTE>(qGreen(p)), static_cast<BYTE>(qRed(p)), 0});
        }
    }
    // Each row is width * 4 bytes, 12 for 3 pixels, so it needs no padding to reach the even row
    // length CreateBitmap expects.
    return CreateBitmap(image.width(), image.height(), 1, 32, bits.data());
}

BOOL MessageBeep(UINT type) {
    ++userState::beeps;
    userState::lastBeep = type;
    QApplication::beep();
    return TRUE;
}
