// The toolkit's side of a window: the frame of a top-level window (menu bar
// and client area), the surface widget that shows a window's drawing surface
// and turns mouse input into the platform's messages, and the filter that
// sends every key through the program's message queue.
#include <QApplication>
#include <QCloseEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include "platform/gdi/surface.h"
#include "platform/user/window_internal.h"

namespace {

class FrameWidget : public QWidget {
public:
    FrameWidget(QWidget* owner, Qt::WindowFlags flags) : QWidget(owner, flags) {}

protected:
    // The native window exists now and is not mapped yet: the moment for
    // hints the window manager reads when it takes the window. (Making it
    // earlier would change how the toolkit places it.)
    void showEvent(QShowEvent*) override {
        HWND window = windowOfWidget(this);
        if (window != nullptr && !(window->style & WS_SYSMENU)) askForCaptionOnly(this);
    }
    void resizeEvent(QResizeEvent*) override {
        HWND window = windowOfWidget(this);
        if (window == nullptr) return;
        placeClientInFrame(window);
        followFrame(window);
    }
    void moveEvent(QMoveEvent*) override {
        HWND window = windowOfWidget(this);
        followFrame(window);
        noteWindowGeometry(window);
    }
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::WindowStateChange) {
            refuseMinimizing();
            followOwnerState(windowOfWidget(this), isMinimized());
            noteWindowGeometry(windowOfWidget(this));
        }
        if (event->type() == QEvent::ActivationChange && isActiveWindow()) raiseOwnedWindows(windowOfWidget(this));
        QWidget::changeEvent(event);
    }
    // A window without a minimize box cannot be minimized on its own (a
    // window manager that keeps the button anyway would lose it); with a
    // minimized owner it goes along.
    void refuseMinimizing() {
        HWND window = windowOfWidget(this);
        if (window == nullptr || !isMinimized() || (window->style & WS_MINIMIZEBOX)) return;
        if (window->owner != nullptr && window->owner->widget->isMinimized()) return;
        setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
    }
    // The window decides itself whether it closes: the close box is the
    // system menu's Close command.
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        if (HWND window = windowOfWidget(this)) PostMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
};

WPARAM keyState(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    WPARAM state = 0;
    if (buttons & Qt::LeftButton) state |= MK_LBUTTON;
    if (buttons & Qt::RightButton) state |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) state |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier) state |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier) state |= MK_CONTROL;
    return state;
}

enum class MouseAction { press, release, doubleClick, move };

UINT mouseMessage(MouseAction action, Qt::MouseButton button, bool classWantsDoubleClicks) {
    UINT base = button == Qt::RightButton    ? WM_RBUTTONDOWN
                : button == Qt::MiddleButton ? WM_MBUTTONDOWN
                                             : WM_LBUTTONDOWN;
    switch (action) {
        case MouseAction::press:
            return base;
        case MouseAction::release:
            return base + 1;
        // Without CS_DBLCLKS the second press of a double click is a press.
        case MouseAction::doubleClick:
            return classWantsDoubleClicks ? base + 2 : base;
        case MouseAction::move:
            return WM_MOUSEMOVE;
    }
    return WM_NULL;
}

// Whether the window is the one seen at the screen point: no other
// top-level window (one it owns, say) lies on it there.
bool visibleAt(HWND window, const QPoint& global) {
    QWidget* top = QApplication::topLevelAt(global);
    return top == nullptr || top == window->client->window();
}

class SurfaceWidget : public QWidget {
public:
    explicit SurfaceWidget(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);  // the platform reports moves with no button down
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        HWND window = windowOfWidget(this);
        if (window == nullptr || window->surface == nullptr) return;
        // Logical pixels, copied without smoothing at any scale.
        QPainter painter(this);
        painter.drawImage(event->rect(), *window->surface, event->rect());
    }
    void resizeEvent(QResizeEvent*) override {
        HWND window = windowOfWidget(this);
        if (window == nullptr || window->client != this) return;
        resizeSurface(window);
        noteWindowGeometry(window);
    }
    void moveEvent(QMoveEvent*) override {
        HWND window = windowOfWidget(this);
        if (window != nullptr && window->widget == this) noteWindowGeometry(window);
    }
    void mousePressEvent(QMouseEvent* e) override { mouse(e, MouseAction::press); }
    void mouseReleaseEvent(QMouseEvent* e) override { mouse(e, MouseAction::release); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { mouse(e, MouseAction::doubleClick); }
    void mouseMoveEvent(QMouseEvent* e) override { mouse(e, MouseAction::move); }

private:
    void mouse(QMouseEvent* event, MouseAction action) {
        HWND window = windowOfWidget(this);
        if (window == nullptr || window->client != this) return;
        HWND capture = isLiveWindow(userState::capture) ? userState::capture : nullptr;
        HWND target = capture ? capture : window;
        QPoint p = target->client->mapFromGlobal(event->globalPosition().toPoint());
        // The toolkit keeps sending a pressed button's moves and release to
        // the window it was pressed in, wherever the pointer goes; on the
        // platform only a window that set capture gets input from outside
        // its visible part (another window may lie on it).
        bool inside = target->client->rect().contains(p) && visibleAt(target, event->globalPosition().toPoint());
        if (capture == nullptr && !inside && action != MouseAction::press) return;
        MSG msg{};
        msg.hwnd = target;
        msg.message = mouseMessage(action, event->button(), (target->windowClass->style & CS_DBLCLKS) != 0);
        msg.wParam = keyState(event->buttons(), event->modifiers());
        msg.lParam =
            MAKELPARAM(static_cast<WORD>(static_cast<int16_t>(p.x())), static_cast<WORD>(static_cast<int16_t>(p.y())));
        postInput(msg);
    }
};

// Every key pressed in one of the program's windows becomes WM_KEYDOWN /
// WM_KEYUP in the queue, so that IsDialogMessage sees it first; dispatching
// the message to a control gives the key back to its widget.
class KeyFilter : public QObject {
public:
    bool forwarding = false;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        QEvent::Type type = event->type();
        if (type == QEvent::FocusIn) {
            if (HWND window = windowOfWidget(qobject_cast<QWidget*>(object))) userState::focus = window;
            return false;
        }
        if (type == QEvent::MouseButtonPress) {
            // The window manager may raise the window clicked above its own tool windows.
            HWND window = windowOfWidget(qobject_cast<QWidget*>(object));
            while (window != nullptr && window->parent != nullptr) window = window->parent;
            raiseOwnedWindows(window);
            return false;
        }
        if (forwarding || (type != QEvent::KeyPress && type != QEvent::KeyRelease)) return false;
        if (QApplication::activePopupWidget() != nullptr) return false;  // an open drop-down list
        auto* widget = qobject_cast<QWidget*>(object);
        HWND window = windowOfWidget(widget);
        if (window == nullptr) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        MSG msg{};
        msg.hwnd = window;
        msg.message = type == QEvent::KeyPress ? WM_KEYDOWN : WM_KEYUP;
        msg.wParam = virtualKeyOf(key->key());
        if (msg.wParam == 0) return false;  // a key the platform has no code for stays with the toolkit
        DWORD flags = type == QEvent::KeyPress ? (key->isAutoRepeat() ? 0x40000000u : 0u) : 0xC0000000u;
        msg.lParam = static_cast<LPARAM>(flags | 1u);
        msg.lPrivate = rememberKeyEvent(*key, widget);
        postInput(msg);
        return true;
    }
};

KeyFilter* keyFilter = nullptr;

}  // namespace

// Owned windows go with their owner: hidden while it is minimized, shown
// again when it comes back, as on the platform (a window manager may leave
// the toolkit's tool windows on the screen).
void followOwnerState(HWND owner, bool minimized) {
    if (owner == nullptr) return;
    for (HWND w : userState::windows) {
        if (w->owner != owner) continue;
        if (minimized && w->widget->isVisible()) {
            w->hiddenWithOwner = true;
            w->widget->hide();
        } else if (!minimized && w->hiddenWithOwner) {
            w->hiddenWithOwner = false;
            w->widget->show();
        }
    }
}

// Owned windows stay above their owner, as on the platform: a window
// manager that raises the owner when it is clicked does not keep the
// toolkit's tool windows above it, so the owner raises them again.
void raiseOwnedWindows(HWND owner) {
    if (owner == nullptr) return;
    for (HWND w : userState::windows) {
        if (w->owner == owner && w->widget->isVisible()) w->widget->raise();
    }
}

WPARAM virtualKeyOf(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<WPARAM>('A' + (qtKey - Qt::Key_A));
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<WPARAM>('0' + (qtKey - Qt::Key_0));
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return VK_F1 + static_cast<WPARAM>(qtKey - Qt::Key_F1);
    switch (qtKey) {
        case Qt::Key_Backspace:
            return VK_BACK;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return VK_TAB;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return VK_RETURN;
        case Qt::Key_Shift:
            return VK_SHIFT;
        case Qt::Key_Control:
            return VK_CONTROL;
        case Qt::Key_Alt:
            return VK_MENU;
        case Qt::Key_Escape:
            return VK_ESCAPE;
        case Qt::Key_Space:
            return VK_SPACE;
        case Qt::Key_PageUp:
            return VK_PRIOR;
        case Qt::Key_PageDown:
            return VK_NEXT;
        case Qt::Key_End:
            return VK_END;
        case Qt::Key_Home:
            return VK_HOME;
        case Qt::Key_Left:
            return VK_LEFT;
        case Qt::Key_Up:
            return VK_UP;
        case Qt::Key_Right:
            return VK_RIGHT;
        case Qt::Key_Down:
            return VK_DOWN;
        case Qt::Key_Insert:
            return VK_INSERT;
        case Qt::Key_Delete:
            return VK_DELETE;
        case Qt::Key_Minus:
            return 0xBD;
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            return 0xBB;
        case Qt::Key_Comma:
            return 0xBC;
        case Qt::Key_Period:
            return 0xBE;
        default:
            return 0;
    }
}

int qtKeyOf(WPARAM virtualKey) {
    for (int key : {Qt::Key_Backspace, Qt::Key_Tab, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Space, Qt::Key_PageUp,
                    Qt::Key_PageDown, Qt::Key_End, Qt::Key_Home, Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down,
                    Qt::Key_Insert, Qt::Key_Delete}) {
        if (virtualKeyOf(key) == virtualKey) return key;
    }
    if (virtualKey >= 'A' && virtualKey <= 'Z') return Qt::Key_A + static_cast<int>(virtualKey - 'A');
    if (virtualKey >= '0' && virtualKey <= '9') return Qt::Key_0 + static_cast<int>(virtualKey - '0');
    return 0;
}

void installKeyFilter() {
    if (keyFilter != nullptr) return;
    keyFilter = new KeyFilter;
    qApp->installEventFilter(keyFilter);
}

void sendKeyToToolkit(QWidget* target, QKeyEvent* event) {
    keyFilter->forwarding = true;
    QApplication::sendEvent(target, event);
    keyFilter->forwarding = false;
}

QWidget* createFrameWidget(HWND window, QWidget* ownerWidget) {
    // Owned windows stay above their owner, as tool windows do.
    Qt::WindowFlags flags = ownerWidget ? Qt::Tool : Qt::Window;
    // The caption's buttons are the style's: a system menu brings Close,
    // the boxes minimize and maximize.
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (window->style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (window->style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
    if (window->style & WS_MAXIMIZEBOX) flags |= Qt::WindowMaximizeButtonHint;
    auto* frame = new FrameWidget(ownerWidget, flags);
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    return frame;
}

QWidget* createSurfaceWidget(HWND window, QWidget* parent) {
    auto* widget = new SurfaceWidget(parent);
    window->surface = std::make_unique<QImage>(1, 1, QImage::Format_RGB32);
    window->surface->fill(Qt::white);
    return widget;
}

void placeClientInFrame(HWND window) {
    QWidget* frame = window->widget;
    auto* bar = frame->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    int top = 0;
    if (bar != nullptr) {
        top = bar->sizeHint().height();
        bar->setGeometry(0, 0, frame->width(), top);
    }
    window->client->setGeometry(0, top, frame->width(), std::max(0, frame->height() - top));
}

// The surface keeps its object and its old pixels at the top left; what
// the window gained is invalid (all of it for a class that redraws on size).
void resizeSurface(HWND window) {
    QImage& surface = *window->surface;
    int width = std::max(1, window->client->width());
    int height = std::max(1, window->client->height());
    if (surface.width() == width && surface.height() == height) return;
    QImage grown(width, height, QImage::Format_RGB32);
    grown.fill(Qt::white);
    {
        QPainter painter(&grown);
        painter.drawImage(0, 0, surface);
    }
    int oldWidth = surface.width(), oldHeight = surface.height();
    surface = grown;
    if (window->ownDC) gdiSurfaceResized(window->ownDC);
    for (HDC dc : window->openDCs) gdiSurfaceResized(dc);
    if (!window->created) return;
    if (window->windowClass->style & (CS_HREDRAW | CS_VREDRAW)) {
        invalidateWhole(window, true);
        return;
    }
    if (width > oldWidth) {
        RECT strip{oldWidth, 0, width, height};
        InvalidateRect(window, &strip, TRUE);
    }
    if (height > oldHeight) {
        RECT strip{0, oldHeight, width, height};
        InvalidateRect(window, &strip, TRUE);
    }
}
