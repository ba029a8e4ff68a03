// platform-internal: what lies behind the user services' handles, and the
// process-wide state of the window system. Only the layer's .cpp files
// include this; the toolkit's classes appear as forward declarations.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/user/user.h"

class QAction;
class QByteArray;
class QString;
class QImage;
class QWidget;
class QKeyEvent;
struct DialogTemplate;
struct DialogItemTemplate;

// Makes the toolkit widget of a built-in control class. `window` is the
// control's handle (its widget is not set yet), `parent` the parent's client.
using ControlFactory = QWidget* (*)(HWND window, QWidget* parent);

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::string menuName;
    // Built-in controls are toolkit widgets; every other class gets a
    // drawing surface of its own (a surface window).
    ControlFactory factory = nullptr;
    bool builtIn = false;  // survives resetWindowSystem
};

struct DialogState {
    DLGPROC proc = nullptr;
    bool ended = false;
    int result = 0;
    int baseUnitX = 8, baseUnitY = 16;  // pixels per 4 horizontal, 8 vertical dialog units
};

struct HWND__ {
    WindowClass* windowClass = nullptr;
    WNDPROC proc = nullptr;
    HWND parent = nullptr;  // child windows only
    HWND owner = nullptr;   // owned top-level windows only
    int id = 0;
    DWORD style = 0;
    std::string text;
    QWidget* widget = nullptr;  // the whole window (the frame, for a top-level window)
    QWidget* client = nullptr;  // its client area (the same widget, for a child window)
    HMENU menu = nullptr;
    HMENU systemMenu = nullptr;
    HICON icon = nullptr;
    std::unique_ptr<DialogState> dialog;

    // Painting: the persistent surface (surface windows only), the window's
    // own drawing context (CS_OWNDC), and the invalid area.
    std::unique_ptr<QImage> surface;
    HDC ownDC = nullptr;
    std::vector<HDC> openDCs;  // from GetDC and BeginPaint, until released
    bool updatePending = false;
    bool erasePending = false;
    RECT updateRect{};

    // What the window last reported through WM_SIZE and WM_MOVE.
    WPARAM lastSizeType = SIZE_RESTORED;
    int lastWidth = -1, lastHeight = -1;
    int normalWidth = -1, normalHeight = -1;  // client size last reported as restored
    int lastX = INT32_MIN, lastY = INT32_MIN;
    bool created = false;  // WM_CREATE has been answered
    // The window manager's frame as last seen (left, top, right, bottom
    // widths), and whether the window was then in its normal state. The frame
    // becomes known some time after the window is shown; when it changes, a
    // window that keeps its outer size gives the difference to its client.
    RECT frame{};
    bool frameSeenNormal = true;
    bool keepsOuterSize = true;  // false for dialogs: their template sizes the client
    bool destroying = false;
    bool hiddenWithOwner = false;  // hidden while its owner is minimized, shown again with it

    void* controlData = nullptr;  // owned by the control's procedure, freed on WM_DESTROY

    ~HWND__();
};

struct MenuItem {
    std::string text;
    UINT id = 0;
    UINT flags = 0;
    HMENU popup = nullptr;
    QAction* action = nullptr;  // once shown in a menu bar
};

struct HMENU__ {
    std::vector<MenuItem> items;
    HWND window = nullptr;  // the window whose menu bar shows it
};

// The process-wide state of the window system, reset between tests.
namespace userState {
extern std::vector<HWND> windows;  // live windows, in creation order
extern std::deque<MSG> queue;      // posted messages and input
extern bool quitPosted;
extern int quitCode;
extern HWND capture;
extern HWND focus;             // the window that last took the keyboard focus
extern int foreignModalDepth;  // nesting of the toolkit's own modal loops
extern int messageLoopDepth;   // nesting of GetMessage
extern DWORD messageTime;
extern int beeps;  // MessageBeep calls, and the last type
extern UINT lastBeep;
}  // namespace userState

// The program's texts (captions, control, list, menu and message texts) are
// bytes, shown as their Latin-1 characters and read back byte for byte.
// File names are not texts: they keep the system's encoding.
QString fromProgramText(const char* text);
QByteArray toProgramText(const QString& text);

// Windows.
bool isLiveWindow(HWND window);
HWND windowOfWidget(const QWidget* widget);  // nearest window at or above the widget
void mapWidget(QWidget* widget, HWND window);
void unmapWidget(QWidget* widget);
WindowClass* findWindowClass(const std::string& name);
void registerBuiltInClass(WindowClass windowClass);
// A class of the program or of a library: gone after resetWindowSystem.
void registerWindowClass(WindowClass windowClass);
void resetWindowClasses();
// Creates a window; `rect` is in the parent's client pixels for a child.
HWND createWindowInternal(WindowClass* windowClass, const std::string& text, DWORD style, int x, int y, int width,
                          int height, HWND parent, HWND owner, HMENU menu, int id, void* param);
std::vector<HWND> childrenOf(HWND window);
// Sends WM_SIZE / WM_MOVE when the window's size type, size or place changed
// since it last reported them.
void noteWindowGeometry(HWND window);
// Called on every move, resize and show of a top-level frame: follows a
// change of the window manager's frame (see HWND__::frame).
void followFrame(HWND window);

// Widgets (widgets.cpp).
QWidget* createFrameWidget(HWND window, QWidget* ownerWidget);
QWidget* createSurfaceWidget(HWND window, QWidget* parent);
void placeClientInFrame(HWND window);  // after the menu bar changed
void raiseOwnedWindows(HWND owner);
void followOwnerState(HWND owner, bool minimized);
// Under X11: asks the window manager for a title and a border only.
void askForCaptionOnly(QWidget* frame);
void resizeSurface(HWND window);
WPARAM virtualKeyOf(int qtKey);  // 0 for a key without a virtual-key code
int qtKeyOf(WPARAM virtualKey);
void installKeyFilter();
// Sends a key event to a widget past the filter that queues keys.
void sendKeyToToolkit(QWidget* target, QKeyEvent* event);

// Messages (queue.cpp).
void postInput(const MSG& msg);
DWORD rememberKeyEvent(const QKeyEvent& event, QWidget* target);
// Gives a key message back to the toolkit widget it came from (or makes one
// for a message the program sent itself). Tab is not given back: moving the
// focus is IsDialogMessage's job.
void deliverKeyToWidget(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
bool keyMessageHasShift(const MSG* msg);
void wakeMessageLoop();
// A modal loop's GetMessage: it also returns, with no message, as soon as
// `stop()` is true, even when that happened inside the toolkit's own event
// handling (a click whose notification ended the dialog) with nothing queued.
enum class GetResult { message, quit, stopped };
GetResult getMessageUnless(MSG* msg, const std::function<bool()>& stop);
void resetQueue();
// Dispatches what is waiting (posted messages, paints) while a modal loop of
// the toolkit runs, so the program's windows keep working under it.
void pumpUnderForeignLoop();
struct ForeignModalLoop {
    ForeignModalLoop();
    ~ForeignModalLoop();
    ForeignModalLoop(const ForeignModalLoop&) = delete;
    ForeignModalLoop& operator=(const ForeignModalLoop&) = delete;
};

// Painting (paint.cpp).
bool takePaintMessage(HWND filter, MSG* msg);
void invalidateWhole(HWND window, bool erase);
void releaseWindowDCs(HWND window);
void surfaceChanged(void* window, const RECT& area);

// Dialogs (dialog.cpp).
void dialogPixels(const DialogState& dialog, int x, int y, int cx, int cy, int* px, int* py, int* pw, int* ph);
void baseUnitsForFont(const std::string& fontName, int points, int* x, int* y);
HWND createDialogFromTemplate(const DialogTemplate& dialog, HWND owner, DLGPROC procedure, LPARAM param, bool modal);
void sendCommand(HWND control, UINT notification);  // WM_COMMAND to the control's parent
HWND firstTabStop(HWND dialog);
HWND neighbourTabStop(HWND dialog, HWND from, bool forward);
void registerDialogClass();
// Another class that behaves as a dialog (the custom-control library's frame).
void registerDialogClassAs(const std::string& name, HBRUSH background);

// Controls (controls.cpp, lists.cpp, bwcc.cpp).
void registerStandardControls();
LRESULT buttonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
QWidget* createButtonWidget(HWND window, QWidget* parent);
LRESULT staticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
QWidget* createStaticWidget(HWND window, QWidget* parent);
void registerListControls();
void applyDialogFont(QWidget* widget, const std::string& fontName, int points);
LRESULT controlDefault(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
std::string stripMnemonics(const std::string& text);

// Menus (menu.cpp).
void attachMenu(HWND window, HMENU menu);
void detachMenu(HWND window);
HMENU createSystemMenu();
bool systemCloseEnabled(HWND window);
void resetMenus();

// Cursors, icons (cursor.cpp).
struct ImageResource;
void applyClassCursor(HWND window);
QImage iconImage(HICON icon);
QImage imageFromResource(const ImageResource& resource);
void resetCursors();

// Seams (seams.cpp, msgbox.cpp, commdlg.cpp).
struct MessageBoxShown;
struct FileDialogShown;
int askMessageBox(const MessageBoxShown& shown);
std::optional<std::string> askFileDialog(const FileDialogShown& shown);
int showRealMessageBox(const MessageBoxShown& shown);
std::optional<std::string> showRealFileDialog(const FileDialogShown& shown);
