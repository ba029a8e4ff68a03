// The five classes of the custom-control library. BorDlg is a dialog class
// with the library's grey; BorCheck and BorStatic are the standard check box
// and static text; BorBtn shows picture faces from bitmap resources; BorShade
// draws its bevel into its own surface (so a program may also draw into it,
// as into any window).
#include "platform/user/bwcc.h"

#include <QAbstractButton>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/user/resources.h"
#include "platform/user/window_internal.h"

namespace {

constexpr const char* classNames[] = {"BorDlg", "BorBtn", "BorShade", "BorCheck", "BorStatic"};

const QColor face(192, 192, 192), shadow(128, 128, 128), light(255, 255, 255);

// A push button with a picture for each state, drawn at its own size in the
// middle of the button.
class PictureButton : public QAbstractButton {
public:
    PictureButton(QWidget* parent, QImage up, QImage down) : QAbstractButton(parent), up_(up), down_(down) {
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), face);
        const QImage& picture = isDown() ? down_ : up_;
        painter.drawImage((width() - picture.width()) / 2, (height() - picture.height()) / 2, picture);
    }

private:
    QImage up_, down_;
};

QWidget* createBorButton(HWND window, QWidget* parent) {
    const ImageResource* up = findBitmapResource(MAKEINTRESOURCE(window->id + 1000));
    const ImageResource* down = findBitmapResource(MAKEINTRESOURCE(window->id + 3000));
    if (up == nullptr) return createButtonWidget(window, parent);
    auto* button = new PictureButton(parent, imageFromResource(*up), imageFromResource(down ? *down : *up));
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [button] { sendCommand(windowOfWidget(button), BN_CLICKED); });
    return button;
}

void drawShade(QImage& surface, DWORD style, int width, int height) {
    QPainter p(&surface);
    QColor first = shadow, second = light;  // dips are dark above, light below
    if (style == BSS_HBUMP || style == BSS_VBUMP) std::swap(first, second);
    switch (style) {
        case BSS_GROUP:
            p.setPen(shadow);
            p.drawLine(0, 0, width - 1, 0);
            p.drawLine(0, 0, 0, height - 1);
            p.setPen(light);
            p.drawLine(1, height - 1, width - 1, height - 1);
            p.drawLine(width - 1, 1, width - 1, height - 1);
            break;
        case BSS_HDIP:
        case BSS_HBUMP:
            p.setPen(first);
            p.drawLine(0, 0, width - 1, 0);
            p.setPen(second);
            p.drawLine(0, 1, width - 1, 1);
            break;
        default:
            p.setPen(first);
            p.drawLine(0, 0, 0, height - 1);
            p.setPen(second);
            p.drawLine(1, 0, 1, height - 1);
            break;
    }
}

LRESULT shadeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            window->widget->lower();  // panels lie under the controls they frame
            return 0;
        case WM_ERASEBKGND:
            window->surface->fill(face);
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            BeginPaint(window, &paint);
            drawShade(*window->surface, window->style & 0x0F, window->client->width(), window->client->height());
            EndPaint(window, &paint);
            return 0;
        }
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        default:
            return DefWindowProc(window, message, wParam, lParam);
    }
}

BOOL loadBwcc(HINSTANCE) {
    registerDialogClassAs("BorDlg", GetStockObject(LTGRAY_BRUSH));
    registerWindowClass({"BorBtn", 0, buttonProc, nullptr, nullptr, nullptr, "", createBorButton, false});
    registerWindowClass({"BorShade", 0, shadeProc, nullptr, nullptr, nullptr, "", nullptr, false});
    registerWindowClass({"BorCheck", 0, buttonProc, nullptr, nullptr, nullptr, "", createButtonWidget, false});
    registerWindowClass({"BorStatic", 0, staticProc, nullptr, nullptr, nullptr, "", createStaticWidget, false});
    return TRUE;
}

void freeBwcc(HINSTANCE) {
    for (const char* name : classNames) UnregisterClass(name, nullptr);
}

}  // namespace

void registerBwccLibrary() { registerBuiltinLibrary("BWCC.DLL", loadBwcc, freeBwcc); }
