// Dialog fonts and dialog units. The templates name the platform's fonts;
// they are all shown in Liberation Sans (Arial's metrics), and the base
// units (the average character width and the height, which dialog units
// scale) are frozen per font in a table, so that every layout is the same
// on every machine whatever fonts it has.
#include <strings.h>

#include <QFont>
#include <QFontMetrics>
#include <QWidget>
#include <string>

#include "platform/user/window_internal.h"

namespace {

constexpr const char* dialogFamily = "Liberation Sans";

bool isSystemFont(const std::string& name) { return name.empty() || strcasecmp(name.c_str(), "System") == 0; }

// Points at the 96 pixels per inch of the layer's logical screen.
int pixelSizeOf(int points) { return (points * 96 + 36) / 72; }

QFont dialogFont(const std::string& name, int points) {
    QFont font(dialogFamily);
    // The system font is a bold 10-point face whatever size a template asks.
    font.setPixelSize(pixelSizeOf(isSystemFont(name) ? 10 : points));
    font.setBold(isSystemFont(name));
    return font;
}

struct BaseUnits {
    int points;
    int x, y;
};

// Measured in Liberation Sans the way the platform measures (the average
// width of A-Z and a-z, rounded, and the font's height).
constexpr BaseUnits liberationUnits[] = {{8, 6, 12}, {9, 7, 14}, {10, 8, 15}};

// The system font's classic units.
constexpr int systemUnitX = 8, systemUnitY = 16;

int mulDiv(int value, int numerator, int denominator) {
    int64_t product = static_cast<int64_t>(value) * numerator;
    int64_t half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : -((-product + half) / denominator));
}

}  // namespace

void baseUnitsForFont(const std::string& fontName, int points, int* x, int* y) {
    if (isSystemFont(fontName)) {
        *x = systemUnitX, *y = systemUnitY;
        return;
    }
    for (const BaseUnits& u : liberationUnits) {
        if (u.points == points) {
            *x = u.x, *y = u.y;
            return;
        }
    }
    // A size the table does not know is measured.
    QFontMetrics metrics(dialogFont(fontName, points));
    int width = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    *x = (width / 26 + 1) / 2;
    *y = metrics.height();
}

void applyDialogFont(QWidget* widget, const std::string& fontName, int points) {
    widget->setFont(dialogFont(fontName, points));
}

void dialogPixels(const DialogState& dialog, int x, int y, int cx, int cy, int* px, int* py, int* pw, int* ph) {
    *px = mulDiv(x, dialog.baseUnitX, 4);
    *py = mulDiv(y, dialog.baseUnitY, 8);
    *pw = mulDiv(cx, dialog.baseUnitX, 4);
    *ph = mulDiv(cy, dialog.baseUnitY, 8);
}

BOOL MapDialogRect(HWND dialog, RECT* rect) {
    if (!isLiveWindow(dialog) || dialog->dialog == nullptr || rect == nullptr) return FALSE;
    int left, top, right, bottom;
    dialogPixels(*dialog->dialog, rect->left, rect->top, rect->right, rect->bottom, &left, &top, &right, &bottom);
    *rect = {left, top, right, bottom};
    return TRUE;
}
