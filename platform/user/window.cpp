// Window classes and windows: creation and destruction with the platform's
// message order, showing, placing, rectangles, texts, focus and enabling.
#include <strings.h>

#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <list>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/user/window_internal.h"

namespace {

// Classes live in a list so that a WindowClass* stays valid while others are added.
std::list<WindowClass> classes;
// A top-level window has two entries here, its frame and its surface widget; a child has one. An
// entry has to go before its window is deleted, or windowOfWidget would hand out a dangling
// handle.
QHash<const QWidget*, HWND> widgetWindows;

bool isTopLevel(HWND window) { return window->parent == nullptr; }

QString toQt(const std::string& text) { return fromProgramText(text.c_str()); }

// Default place and size of an overlapped window created with CW_USEDEFAULT.
constexpr int defaultX = 0, defaultY = 0, defaultWidth = 640, defaultHeight = 480;

// The widths of the window manager's frame around a top-level widget.
RECT frameOf(const QWidget* w) {
    // Both rectangles count their right and bottom as the last pixel inside, so that offset
    // cancels in the differences: an outer right of 643 and an inner right of 639 give a border of
    // 4.
    QRect outer = w->frameGeometry(), inner = w->geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A top-level window without a sizing border keeps the size the program
// gives it: the window manager offers no resizing (nor maximizing) then.
void resizeClient(HWND window, int width, int height) {
    // The callers subtract the frame from the size asked for, so a tiny outer size can come out
    // negative here; it becomes zero.
    QSize size(std::max(0, width), std::max(0, height));
    if (window->style & WS_THICKFRAME) {
        window->widget->resize(size);
    } else {
        // setFixedSize sets the minimum and the maximum together, so a later call with another
        // size still takes effect although the user cannot resize the window.
        window->widget->setFixedSize(size);
    }
}

// Only in this state does the widget's size stand for the size the program asked for;
// setOuterGeometry and followFrame record it next to the frame they measured.
bool inNormalState(const QWidget* w) { return !w->isMinimized() && !w->isMaximized() && !w->isFullScreen(); }

// Sizes are outer sizes: the frame the window manager adds, as far as it is
// known now, is taken from the client (see followFrame for what comes later).
void setOuterGeometry(HWND window, int x, int y, int width, int height) {
    QWidget* w = window->widget;
    // A child has no frame, and its x and y are relative to the parent's client widget, so the
    // numbers go to the toolkit as they are.
    if (!isTopLevel(window)) {
        w->setGeometry(x, y, std::max(0, width), std::max(0, height));
        return;
    }
    RECT frame = frameOf(w);
    // This is the frame the size below is based on. followFrame compares the real one with it
    // later and makes up the difference.
    window->frame = frame;
    window->frameSeenNormal = inNormalState(w);
    // With borders of 4 at the left, right and bottom and 24 at the top, an outer 640 x 480 gives
    // a widget of 632 x 452.
    resizeClient(window, width - frame.left - frame.right, height - frame.top - frame.bottom);
    w->move(x, y);  // a top-level widget's position is its frame's (set last: a resize may reset it)
}

void sendDestroyTree(HWND window) {
    // The children are listed only after the parent's handler has run, so those it destroyed
    // itself get no second WM_DESTROY. Nothing in the tree is freed during this walk;
    // freeWindowTree does that afterwards, so handlers can still use their parents and children.
    SendMessage(window, WM_DESTROY, 0, 0);
    for (HWND child : childrenOf(window)) sendDestroyTree(child);
}

void freeWindowTree(HWND window) {
    // Children go first, while their parent pointer is still valid. childrenOf returns a copy,
    // which matters because each call removes entries from userState::windows. The widgets are
    // only unmapped here: DestroyWindow deletes the topmost one, and the toolkit deletes the
    // widgets inside it along with it.
    for (HWND child : childrenOf(window)) freeWindowTree(child);
    // The device contexts draw on the window's surface, so they have to go before the delete below
    // takes the surface away.
    releaseWindowDCs(window);
    detachMenu(window);
    // For a child window client and widget are the same object, which the next line unmaps.
    if (window->client != window->widget) unmapWidget(window->client);
    unmapWidget(window->widget);
    auto& all = userState::windows;
    all.erase(std::remove(all.begin(), all.end(), window), all.end());
    // The system may put a later window at this address: nothing queued may
    // reach it.
    auto& queue = userState::queue;
    queue.erase(std::remove_if(queue.begin(), queue.end(), [window](const MSG& m) { return m.hwnd == window; }),
                queue.end());
    // Mouse input and GetFocus go by these two, so neither may keep pointing at the freed window.
    if (userState::capture == window) userState::capture = nullptr;
    if (userState::focus == window) userState::focus = nullptr;
    delete window;
}

}  // namespace

// Defined in this file because deleting the surface needs the complete QImage type, which is
// included above.
HWND__::~HWND__() = default;

// Program text is Latin-1, one byte to a character, so byte lengths and character counts agree. A
// null pointer counts as empty text.
QString fromProgramText(const char* text) { return QString::fromLatin1(text ? text : ""); }
// Characters outside Latin-1 do not survive the way back.
QByteArray toProgramText(const QString& text) { return text.toLatin1(); }

// ---- Registry of windows and widgets -----------------------------------------------

bool isLiveWindow(HWND window) {
    // The handle is only compared, not dereferenced, so a handle to a window already freed may be
    // passed. The functions below make this test before they touch a window.
    if (window == nullptr) return false;
    const auto& all = userState::windows;
    return std::find(all.begin(), all.end(), window) != all.end();
}

// The search ends at the widget's own top-level window: a window of the
// toolkit's (a file dialog, a message box) that a program's window owns is
// not part of that window, and its input is its own.
HWND windowOfWidget(const QWidget* widget) {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        // The lookup comes before the isWindow test so that a frame widget, itself a top-level
        // widget, is found. An inner widget of a control has no entry of its own and resolves to
        // the nearest ancestor that has one.
        auto it = widgetWindows.find(w);
        if (it != widgetWindows.end()) return it.value();
        if (w->isWindow()) break;
    }
    return nullptr;
}

void mapWidget(QWidget* widget, HWND window) { widgetWindows.insert(widget, window); }
void unmapWidget(QWidget* widget) { widgetWindows.remove(widget); }

// Direct children only, in the order of the windows list. The result is a copy, so a caller may
// destroy windows while it walks through it.
std::vector<HWND> childrenOf(HWND window) {
    std::vector<HWND> children;
    for (HWND w : userState::windows) {
        if (w->parent == window) children.push_back(w);
    }
    return children;
}

// ---- Classes ---------------------------------------------------------------------------

WindowClass* findWindowClass(const std::string& name) {
    for (WindowClass& c : classes) {
        // Class names ignore case: "Button" and "BUTTON" are one class. The pointer stays valid
        // until that class is removed from the list.
        if (strcasecmp(c.name.c_str(), name.c_str()) == 0) return &c;
    }
    return nullptr;
}

void registerBuiltInClass(WindowClass windowClass) {
    windowClass.builtIn = true;
    // A name already taken is left alone without a word, so the first registration wins and
    // repeated set-up does no harm.
    if (findWindowClass(windowClass.name) == nullptr) classes.push_back(std::move(windowClass));
}

void registerWindowClass(WindowClass windowClass) {
    // Cleared whatever the caller passed, so that resetWindowClasses removes this class.
    windowClass.builtIn = false;
    if (findWindowClass(windowClass.name) == nullptr) classes.push_back(std::move(windowClass));
}

void resetWindowClasses() {
    // Windows hold a bare pointer to their class and this does not look for users, so no window of
    // a removed class may still be alive.
    classes.remove_if([](const WindowClass& c) { return !c.builtIn; });
}

ATOM RegisterClass(const WNDCLASS* wc) {
    // The procedure is required because each window copies it from its class at creation.
    if (wc == nullptr || wc->lpszClassName == nullptr || wc->lpfnWndProc == nullptr) return 0;
    if (findWindowClass(wc->lpszClassName) != nullptr) return 0;  // the platform refuses a second class of a name
    WindowClass c;
    c.name = wc->lpszClassName;
    c.style = wc->style;
    c.proc = wc->lpfnWndProc;
    c.icon = wc->hIcon;
    c.cursor = wc->hCursor;
    c.background = wc->hbrBackground;
    if (wc->lpszMenuName != nullptr) c.menuName = wc->lpszMenuName;
    classes.push_back(std::move(c));
    // The number of classes now in the list, so never zero right after the insertion; zero is the
    // failure result. CreateWindow finds classes by name, not by this value.
    return static_cast<ATOM>(classes.size());
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
    WindowClass* c = className ? findWindowClass(className) : nullptr;
    // Built-in classes stay, even when the program asks for one by its name.
    if (c == nullptr || c->builtIn) return FALSE;
    for (HWND w : userState::windows) {
        if (w->windowClass == c) return FALSE;  // still in use
    }
    // Compared by address, since c points at the very element to be removed.
    classes.remove_if([c](const WindowClass& x) { return &x == c; });
    return TRUE;
}

// ---- Creation and destruction ---------------------------------------------------------------

HWND createWindowInternal(WindowClass* windowClass, const std::string& text, DWORD style, int x, int y, int width,
                          int height, HWND parent, HWND owner, HMENU menu, int id, void* param) {
    // Creation runs in a fixed order: record, widgets, geometry and surface, WM_CREATE, first size
    // and position messages, display. At most one of parent and owner ends up in the record.
    auto* window = new HWND__;
    window->windowClass = windowClass;
    window->proc = windowClass->proc;
    window->style = style;
    window->text = text;
    window->id = id;
    window->icon = windowClass->icon;
    if ((style & WS_CHILD) && parent != nullptr) {
        // A WS_CHILD style without a parent lands here too and gives a top-level window.
        window->parent = parent;
    } else {
        // Owners are always top-level windows.
        while (owner != nullptr && owner->parent != nullptr) owner = owner->parent;
        window->owner = owner;
    }
    // Entered before any widget exists or any message is sent, because isLiveWindow goes by this
    // list and the calls made while handling WM_CREATE need the window to count as live.
    userState::windows.push_back(window);

    if (window->parent != nullptr) {
        QWidget* parentClient = window->parent->client;
        // A class with a factory supplies its own widget, which need not have a drawing surface;
        // that is why the steps below test window->surface.
        window->widget = windowClass->factory ? windowClass->factory(window, parentClient)
                                              : createSurfaceWidget(window, parentClient);
        window->client = window->widget;
        mapWidget(window->widget, window);
    } else {
        // The frame comes first because it is the parent of the surface widget. Passing the
        // owner's frame as its parent makes the toolkit treat this window as a tool window of the
        // owner.
        window->widget = createFrameWidget(window, owner ? owner->widget : nullptr);
        mapWidget(window->widget, window);
        window->client = createSurfaceWidget(window, window->widget);
        mapWidget(window->client, window);
        window->widget->setWindowTitle(toQt(text));
        // The default in x replaces y as well, and the one in width replaces height: x =
        // CW_USEDEFAULT with y = 50 gives 0, 0. Children do not get this treatment.
        if (x == CW_USEDEFAULT) x = defaultX, y = defaultY;
        if (width == CW_USEDEFAULT) width = defaultWidth, height = defaultHeight;
        // The class's menu is only a fallback; a menu given by the caller wins.
        if (menu == nullptr && !windowClass->menuName.empty()) {
            menu = LoadMenu(programInstance(), windowClass->menuName.c_str());
        }
        if (menu != nullptr) attachMenu(window, menu);
        if (window->icon != nullptr) window->widget->setWindowIcon(QPixmap::fromImage(iconImage(window->icon)));
    }
    setOuterGeometry(window, x, y, width, height);
    // The toolkit holds back the resize event of a hidden widget until it is shown, so the surface
    // is fitted to the client here, before WM_CREATE lets the program draw.
    if (window->surface != nullptr) resizeSurface(window);
    // The device context keeps pointing at this QImage object. That works across later resizes
    // because resizeSurface assigns new pixels to the same object instead of replacing it.
    if ((windowClass->style & (CS_OWNDC | CS_CLASSDC)) && window->surface != nullptr) {
        window->ownDC = gdiCreateSurfaceDC(window->surface.get(), surfaceChanged, window);
    }
    applyClassCursor(window);
    if (style & WS_DISABLED) window->widget->setEnabled(false);

    // The values are positional and follow the structure's own order, so height comes before width
    // and y before x. Defaults are already filled in. The structure is a local, so a handler may
    // use its address only during WM_CREATE.
    CREATESTRUCT create{param,
                        programInstance(),
                        menu,
                        parent,
                        height,
                        width,
                        y,
                        x,
                        static_cast<LONG>(style),
                        window->text.c_str(),
                        windowClass->name.c_str(),
                        0};
    // A result of -1 is the program's refusal: the window is torn down in the usual way,
    // WM_DESTROY included, and the caller gets null.
    if (SendMessage(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(window);
        return nullptr;
    }
    window->created = true;
    if (!isLiveWindow(window)) return nullptr;
    // While created was false this function sent nothing, so the first WM_SIZE and WM_MOVE reach
    // the program here, after WM_CREATE and before the window is shown.
    noteWindowGeometry(window);
    if (window->surface != nullptr) invalidateWhole(window, true);
    if (style & WS_VISIBLE) {
        // With both state styles set, WS_MAXIMIZE wins.
        ShowWindow(window, (style & WS_MAXIMIZE)   ? SW_SHOWMAXIMIZED
                           : (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                                                   : SW_SHOW);
    } else if (window->parent != nullptr) {
        // Hidden explicitly, because the toolkit would otherwise show a child along with its
        // parent.
        window->widget->hide();
    }
    return window;
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height, HWND parent,
                  HMENU menu, HINSTANCE, void* param) {
    WindowClass* windowClass = className ? findWindowClass(className) : nullptr;
    if (windowClass == nullptr) return nullptr;
    // A child needs a live parent. For other windows the argument names the owner and may be null,
    // but the next line refuses a dead one.
    if ((style & WS_CHILD) && !isLiveWindow(parent)) return nullptr;
    if (parent != nullptr && !isLiveWindow(parent)) return nullptr;
    bool child = (style & WS_CHILD) != 0;
    // For a child window the menu argument is its control id.
    int id = child ? static_cast<int>(reinterpret_cast<uintptr_t>(menu)) : 0;
    // The one parent argument is split here: it becomes the parent of a child or the owner of any
    // other window, and the menu is passed on only in the second case.
    return createWindowInternal(windowClass, windowName ? windowName : "", style, x, y, width, height,
                                child ? parent : nullptr, child ? nullptr : parent, child ? nullptr : menu, id, param);
}

// Owned windows are destroyed first; then the window gets WM_DESTROY, and
// after it each of its children, parents before their children.
BOOL DestroyWindow(HWND window) {
    // The flag keeps a WM_DESTROY handler that calls DestroyWindow on the same window from
    // starting over; it gets FALSE. noteWindowGeometry and followFrame also go by it and stay
    // quiet from here on.
    if (!isLiveWindow(window) || window->destroying) return FALSE;
    window->destroying = true;
    // Collected first, since each destruction below changes the windows list. An owned window that
    // disappears in the meantime is no longer live, and its call just returns FALSE.
    std::vector<HWND> owned;
    for (HWND w : userState::windows) {
        if (w->owner == window) owned.push_back(w);
    }
    for (HWND w : owned) DestroyWindow(w);
    // Kept in a local, as is the child test below, because freeWindowTree deletes the record and
    // both are needed afterwards.
    QWidget* widget = window->widget;
    widget->hide();
    sendDestroyTree(window);
    bool child = !isTopLevel(window);
    freeWindowTree(window);
    // The widget may be running one of its own handlers right now (a button
    // that destroys its dialog), so the toolkit deletes it later.
    if (child) widget->setParent(nullptr);
    // Deleting this widget also deletes the widgets of all child windows inside it; their records
    // are gone by now.
    widget->deleteLater();
    return TRUE;
}

BOOL IsWindow(HWND window) { return isLiveWindow(window) ? TRUE : FALSE; }

// ---- Default processing ------------------------------------------------------------------------

namespace {

LRESULT copyText(const std::string& text, WPARAM size, LPARAM buffer) {
    char* out = reinterpret_cast<char*>(buffer);
    // The size includes the terminator, so zero leaves no room even for that, and size - 1 below
    // would wrap around.
    if (out == nullptr || size == 0) return 0;
    // "Notes" with a size of 4 is stored as "Not" plus the terminator, and the result is 3.
    size_t n = std::min<size_t>(text.size(), size - 1);
    memcpy(out, text.data(), n);
    out[n] = '\0';
    return static_cast<LRESULT>(n);
}

LRESULT defaultSysCommand(HWND window, WPARAM command) {
    // The platform uses the low four bits of the command for itself, so they are masked off:
    // 0xF062 still counts as SC_CLOSE, 0xF060.
    switch (command & 0xFFF0) {
        case SC_CLOSE:
            // Sent as a message so that the program's procedure can refuse or ask first. Left to
            // the default, WM_CLOSE leads to DestroyWindow, after which the window may not be
            // touched; nothing here does.
            if (systemCloseEnabled(window)) SendMessage(window, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            ShowWindow(window, SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            ShowWindow(window, SW_SHOWMAXIMIZED);
            break;
        case SC_RESTORE:
            ShowWindow(window, SW_RESTORE);
            break;
        default:
            break;
    }
    return 0;
}

}  // namespace

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!isLiveWindow(window)) return 0;
    switch (message) {
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_SYSCOMMAND:
            return defaultSysCommand(window, wParam);
        case WM_ERASEBKGND: {
            // Zero tells the sender that nothing was erased, as a class without a background brush
            // does its own painting.
            if (window->windowClass->background == nullptr) return 0;
            RECT client;
            GetClientRect(window, &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client, window->windowClass->background);
            return 1;
        }
        case WM_PAINT: {
            PAINTSTRUCT paint;
            // Nothing is drawn, but the pair has to be called: on the platform it marks the window
            // as painted, and without it WM_PAINT would keep coming.
            BeginPaint(window, &paint);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_SETTEXT:
            window->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
            // Only a top-level window has a caption to update; for a child the text is just
            // stored.
            if (isTopLevel(window)) window->widget->setWindowTitle(toQt(window->text));
            return TRUE;
        case WM_GETTEXT:
            return copyText(window->text, wParam, lParam);
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(window->text.size());
        case WM_SETICON: {
            // The old icon goes back to the caller and is not freed here.
            HICON previous = window->icon;
            window->icon = reinterpret_cast<HICON>(lParam);
            if (isTopLevel(window)) window->widget->setWindowIcon(QPixmap::fromImage(iconImage(window->icon)));
            return reinterpret_cast<LRESULT>(previous);
        }
        default:
            return 0;
    }
}

// ---- Showing, placing, sizes --------------------------------------------------------------------

void noteWindowGeometry(HWND window) {
    // Quiet before creation is complete and once destruction has begun, so the program gets no
    // WM_SIZE or WM_MOVE outside the window's working life.
    if (!isLiveWindow(window) || !window->created || window->destroying) return;
    WPARAM type = IsIconic(window) ? SIZE_MINIMIZED : IsZoomed(window) ? SIZE_MAXIMIZED : SIZE_RESTORED;
    // A minimized window reports 0 x 0, whatever size its widget still has.
    int width = type == SIZE_MINIMIZED ? 0 : window->client->width();
    int height = type == SIZE_MINIMIZED ? 0 : window->client->height();
    // Leaving the maximized state, the client keeps the maximized size until
    // the frame's restore reaches it: that size is no restored size to report.
    const bool restoreUnsettled = type == SIZE_RESTORED && window->lastSizeType == SIZE_MAXIMIZED &&
                                  width == window->lastWidth && height == window->lastHeight &&
                                  (width != window->normalWidth || height != window->normalHeight);
    // Say the window was maximized at 1920 x 1050 and its normal size is 640 x 480. The state
    // changes first, with the client still at 1920 x 1050, and nothing is sent or recorded; the
    // resize event to 640 x 480 calls again, and then WM_SIZE goes out.
    if (restoreUnsettled) return;
    if (type == SIZE_RESTORED) {
        window->normalWidth = width;
        window->normalHeight = height;
    }
    // Several toolkit events and calls lead here for one change, so only a difference from the
    // last report is sent. The new values are stored before sending: a handler that moves or sizes
    // the window comes back in here and must not find the old ones.
    if (type != window->lastSizeType || width != window->lastWidth || height != window->lastHeight) {
        window->lastSizeType = type;
        window->lastWidth = width;
        window->lastHeight = height;
        SendMessage(window, WM_SIZE, type, MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)));
    }
    // The WM_SIZE handler may have destroyed the window. A minimized one has no position worth
    // reporting.
    if (!isLiveWindow(window) || type == SIZE_MINIMIZED) return;
    // As WM_MOVE defines it, the position is that of the client area: on the screen for a
    // top-level window, within the parent's client for a child.
    QPoint origin = isTopLevel(window) ? window->client->mapToGlobal(QPoint(0, 0)) : window->widget->pos();
    if (origin.x() != window->lastX || origin.y() != window->lastY) {
        window->lastX = origin.x();
        window->lastY = origin.y();
        // Coordinates left of or above the screen's origin are negative and wrap in the cast: -8
        // travels as 65528, so the receiver has to read each half as a signed 16-bit value.
        SendMessage(window, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(origin.x()), static_cast<WORD>(origin.y())));
    }
}

// The window manager tells its frame some time after the window is shown
// (under X, as a property that arrives on its own). When the frame changes
// in the normal state, the outer rectangle stays what it was and the client
// takes the difference, so the rectangle the program asked for (and saved,
// and asks for again at the next start) is the rectangle it gets.
void followFrame(HWND window) {
    if (!isLiveWindow(window) || !isTopLevel(window) || window->destroying) return;
    QWidget* w = window->widget;
    if (!w->isVisible()) return;  // a hidden window's frame is not known
    RECT frame = frameOf(w);
    bool normal = inNormalState(w);
    bool changed = !sameRect(frame, window->frame);
    // Both frames must come from the normal state, because a maximized window often has a
    // different frame and the difference would then distort the normal size.
    bool follow = changed && normal && window->frameSeenNormal && window->keepsOuterSize;
    RECT old = window->frame;
    // Stored before the resize below, whose resize event calls this function again: that call
    // finds the frame unchanged and stops.
    window->frame = frame;
    window->frameSeenNormal = normal;
    if (!follow) return;
    // A window laid out at 640 x 480 with no frame known, which then gets borders of 1 and a
    // caption of 25, shrinks to 638 x 454; with the frame it measures 640 x 480 again.
    int width = w->width() + old.left + old.right - frame.left - frame.right;
    int height = w->height() + old.top + old.bottom - frame.top - frame.bottom;
    resizeClient(window, width, height);
}

BOOL ShowWindow(HWND window, int command) {
    if (!isLiveWindow(window)) return FALSE;
    QWidget* w = window->widget;
    // isHidden tells whether the widget itself was hidden, so a child shown inside a hidden parent
    // still counts as visible here, unlike in IsWindowVisible.
    BOOL wasVisible = w->isHidden() ? FALSE : TRUE;
    bool top = isTopLevel(window);
    window->hiddenWithOwner = false;  // the program decides from now on
    switch (command) {
        case SW_HIDE:
            w->hide();
            break;
        case SW_SHOWNORMAL:
        case SW_RESTORE:
            // A child has no minimized or maximized state here, so these commands merely show it.
            top ? w->showNormal() : w->show();
            break;
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE:
            top ? w->showMinimized() : w->show();
            break;
        case SW_SHOWMAXIMIZED:
            top ? w->showMaximized() : w->show();
            break;
        default:
            w->show();
            break;
    }
    // Showing may have made the frame known, so the size is corrected before noteWindowGeometry
    // reports it.
    if (top) followFrame(window);
    // Commands outside this list, such as SW_SHOWNA and the minimizing ones, do not ask for
    // activation.
    if (top &&
        (command == SW_SHOWNORMAL || command == SW_SHOW || command == SW_RESTORE || command == SW_SHOWMAXIMIZED)) {
        w->activateWindow();
    }
    noteWindowGeometry(window);
    return wasVisible;
}

BOOL IsWindowVisible(HWND window) { return isLiveWindow(window) && window->widget->isVisible() ? TRUE : FALSE; }

BOOL IsIconic(HWND window) {
    return isLiveWindow(window) && isTopLevel(window) && window->widget->isMinimized() ? TRUE : FALSE;
}

BOOL IsZoomed(HWND window) {
    return isLiveWindow(window) && isTopLevel(window) && window->widget->isMaximized() ? TRUE : FALSE;
}

// The client area (and menu bar) is what a disabled window refuses; the
// frame stays enabled, so the window's owned tool windows keep working, as
// on the platform.
BOOL EnableWindow(HWND window, BOOL enable) {
    if (!isLiveWindow(window)) return FALSE;
    BOOL wasDisabled = IsWindowEnabled(window) ? FALSE : TRUE;
    if (isTopLevel(window)) {
        // Disabling a widget disables everything inside it, so the direct children are enough.
        // Owned windows are toolkit children of the frame as well; the isWindow test leaves them
        // out.
        for (QWidget* child : window->widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!child->isWindow()) child->setEnabled(enable != FALSE);
        }
    } else {
        window->widget->setEnabled(enable != FALSE);
    }
    // Sent only on a real change: the window was disabled and is being enabled, or was enabled and
    // is being disabled.
    if (wasDisabled == (enable != FALSE)) SendMessage(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

// Asks the client rather than the widget, since for a top-level window EnableWindow leaves the
// frame enabled.
BOOL IsWindowEnabled(HWND window) { return isLiveWindow(window) && window->client->isEnabled() ? TRUE : FALSE; }

HWND SetFocus(HWND window) {
    HWND previous = GetFocus();
    if (!isLiveWindow(window)) return previous;
    // Recorded at once, because the toolkit gives a widget in an inactive window the focus only
    // when that window becomes active. GetFocus answers from this value.
    userState::focus = window;
    window->widget->setFocus(Qt::OtherFocusReason);
    return previous;
}

HWND GetFocus() { return isLiveWindow(userState::focus) ? userState::focus : nullptr; }

HWND SetActiveWindow(HWND window) {
    if (!isLiveWindow(window)) return nullptr;
    HWND previous = windowOfWidget(QApplication::activeWindow());
    // For a child this activates the top-level window it lies in.
    window->widget->window()->activateWindow();
    return previous;
}

HWND GetParent(HWND window) {
    if (!isLiveWindow(window)) return nullptr;
    // A top-level window answers with its owner, which is null if it has none.
    return window->parent ? window->parent : window->owner;
}

int GetDlgCtrlID(HWND window) { return isLiveWindow(window) ? window->id : 0; }

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    if (!isLiveWindow(window)) return FALSE;
    setOuterGeometry(window, x, y, width, height);
    // Reports the new size and position if they differ from the last report; when a toolkit event
    // has already done so, nothing more is sent.
    noteWindowGeometry(window);
    if (repaint && window->surface != nullptr) invalidateWhole(window, true);
    return TRUE;
}

BOOL SetWindowPos(HWND window, HWND, int x, int y, int width, int height, UINT flags) {
    if (!isLiveWindow(window)) return FALSE;
    RECT r;
    GetWindowRect(window, &r);
    if (!isTopLevel(window)) {
        QPoint p = window->widget->pos();
        // setOuterGeometry takes a child's position within its parent, whereas GetWindowRect gives
        // screen coordinates. Without this step SWP_NOMOVE would shift a child at 10, 20 by the
        // position of its parent on the screen.
        r = {p.x(), p.y(), p.x() + window->widget->width(), p.y() + window->widget->height()};
    }
    if (flags & SWP_NOMOVE) x = r.left, y = r.top;
    if (flags & SWP_NOSIZE) width = r.right - r.left, height = r.bottom - r.top;
    setOuterGeometry(window, x, y, width, height);
    // SW_SHOWNA shows the window without the activation that SW_SHOW brings.
    if (flags & SWP_SHOWWINDOW) ShowWindow(window, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(window, SW_HIDE);
    noteWindowGeometry(window);
    return TRUE;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
    if (!isLiveWindow(window) || rect == nullptr) return FALSE;
    // The right and bottom edges are computed as left + width and top + height because QRect's own
    // right() is the last pixel inside: a window 640 wide at 10 ends at 650, not 649.
    QRect r = isTopLevel(window) ? window->widget->frameGeometry()
                                 : QRect(window->widget->mapToGlobal(QPoint(0, 0)), window->widget->size());
    *rect = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return TRUE;
}

int GetSystemMetrics(int index) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return 0;
    // Sizes are those of the primary screen, in the toolkit's logical pixels like all other
    // coordinates here.
    if (index == SM_CXSCREEN) return screen->geometry().width();
    if (index == SM_CYSCREEN) return screen->geometry().height();
    return 0;
}

BOOL GetClientRect(HWND window, RECT* rect) {
    if (!isLiveWindow(window) || rect == nullptr) return FALSE;
    *rect = {0, 0, window->client->width(), window->client->height()};
    return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point) {
    if (!isLiveWindow(window) || point == nullptr) return FALSE;
    // Measured from the client widget, so the origin lies below the menu bar and inside the frame.
    // The point is converted in place.
    QPoint p = window->client->mapToGlobal(QPoint(point->x, point->y));
    *point = {p.x(), p.y()};
    return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point) {
    if (!isLiveWindow(window) || point == nullptr) return FALSE;
    QPoint p = window->client->mapFromGlobal(QPoint(point->x, point->y));
    *point = {p.x(), p.y()};
    return TRUE;
}

BOOL SetWindowText(HWND window, LPCSTR text) {
    if (!isLiveWindow(window)) return FALSE;
    // Text is set and read through messages, not through window->text, so that a class whose
    // procedure keeps its text elsewhere can answer for itself. Null becomes empty text.
    return SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowText(HWND window, LPSTR buffer, int bufferSize) {
    // The size includes the terminator, as copyText expects; the result does not count it.
    if (!isLiveWindow(window) || buffer == nullptr || bufferSize <= 0) return 0;
    return static_cast<int>(
        SendMessage(window, WM_GETTEXT, static_cast<WPARAM>(bufferSize), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND window) {
    // The length is without the terminator, so a buffer for GetWindowText needs one byte more.
    return isLiveWindow(window) ? static_cast<int>(SendMessage(window, WM_GETTEXTLENGTH, 0, 0)) : 0;
}
