// The message queue and loop. Posted messages and input wait in one queue;
// WM_QUIT comes when the queue is empty, WM_PAINT after that, as on the
// platform. The loop waits in the toolkit's event loop, which turns input
// into queued messages (widgets.cpp); a modal loop of the toolkit (a message
// box, a file dialog) keeps the program's queue moving through a dispatcher
// object that wakes up for every posted message.
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

#include "platform/user/window_internal.h"

namespace {

bool wakePending = false;

class Dispatcher : public QObject {
public:
    bool event(QEvent* event) override {
        if (event->type() != QEvent::User) return QObject::event(event);
        wakePending = false;
        if (userState::foreignModalDepth > 0) pumpUnderForeignLoop();
        return true;
    }
};

Dispatcher* dispatcher = nullptr;

// The key events behind the last queued key messages, so that a control
// gets the very event back (with its text) when its key message is dispatched.
struct RememberedKey {
    DWORD serial = 0;
    std::unique_ptr<QKeyEvent> event;
    QPointer<QWidget> target;
};
std::array<RememberedKey, 64> rememberedKeys;
DWORD nextKeySerial = 1;
DWORD dispatchingKeySerial = 0;

const RememberedKey* findKey(DWORD serial) {
    if (serial == 0) return nullptr;
    const RememberedKey& k = rememberedKeys[serial % rememberedKeys.size()];
    return k.serial == serial ? &k : nullptr;
}

bool isSelfOrDescendant(HWND window, HWND ancestor) {
    for (HWND w = window; w != nullptr; w = w->parent) {
        if (w == ancestor) return true;
    }
    return false;
}

bool inRange(UINT message, UINT filterMin, UINT filterMax) {
    return (filterMin == 0 && filterMax == 0) || (message >= filterMin && message <= filterMax);
}

bool takeMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax, bool remove, bool paints = true) {
    auto& queue = userState::queue;
    for (auto it = queue.begin(); it != queue.end();) {
        if (it->hwnd != nullptr && !isLiveWindow(it->hwnd)) {
            it = queue.erase(it);  // its window is gone
            continue;
        }
        if ((window == nullptr || isSelfOrDescendant(it->hwnd, window)) && inRange(it->message, filterMin, filterMax)) {
            *msg = *it;
            if (remove) queue.erase(it);
            return true;
        }
        ++it;
    }
    if (userState::quitPosted) {
        *msg = MSG{};
        msg->message = WM_QUIT;
        msg->wParam = static_cast<WPARAM>(userState::quitCode);
        if (remove) userState::quitPosted = false;
        return true;
    }
    return paints && inRange(WM_PAINT, filterMin, filterMax) && takePaintMessage(window, msg);
}

void enqueue(MSG msg, bool atFront) {
    msg.time = ++userState::messageTime;
    QPoint cursor = QCursor::pos();
    msg.pt = {cursor.x(), cursor.y()};
    if (atFront) {
        userState::queue.push_front(msg);
    } else {
        userState::queue.push_back(msg);
    }
    wakeMessageLoop();
}

char characterOf(const MSG* msg) {
    if (const RememberedKey* k = findKey(msg->lPrivate)) {
        QByteArray text = k->event->text().toLatin1();
        return text.isEmpty() ? '\0' : text[0];
    }
    WPARAM vk = msg->wParam;
    if (vk >= 'A' && vk <= 'Z') return static_cast<char>(vk - 'A' + 'a');
    if ((vk >= '0' && vk <= '9') || vk == VK_SPACE) return static_cast<char>(vk);
    switch (vk) {
        case VK_RETURN:
            return '\r';
        case VK_BACK:
            return '\b';
        case VK_TAB:
            return '\t';
        case VK_ESCAPE:
            return '\x1B';
        default:
            return '\0';
    }
}

}  // namespace

void wakeMessageLoop() {
    if (wakePending || QCoreApplication::instance() == nullptr) return;
    if (dispatcher == nullptr) dispatcher = new Dispatcher;
    wakePending = true;
    QCoreApplication::postEvent(dispatcher, new QEvent(QEvent::User));
}

void postInput(const MSG& msg) { enqueue(msg, false); }

DWORD rememberKeyEvent(const QKeyEvent& event, QWidget* target) {
    DWORD serial = nextKeySerial++;
    RememberedKey& k = rememberedKeys[serial % rememberedKeys.size()];
    k.serial = serial;
    k.event.reset(static_cast<QKeyEvent*>(event.clone()));
    k.target = target;
    return serial;
}

bool keyMessageHasShift(const MSG* msg) {
    const RememberedKey* k = findKey(msg->lPrivate);
    return k != nullptr && (k->event->modifiers() & Qt::ShiftModifier);
}

void deliverKeyToWidget(HWND window, UINT message, WPARAM wParam, LPARAM) {
    if ((message != WM_KEYDOWN && message != WM_KEYUP) || wParam == VK_TAB) return;
    const RememberedKey* k = findKey(dispatchingKeySerial);
    if (k != nullptr && k->target != nullptr && windowOfWidget(k->target) == window) {
        std::unique_ptr<QKeyEvent> copy(static_cast<QKeyEvent*>(k->event->clone()));
        sendKeyToToolkit(k->target, copy.get());
        return;
    }
    // A key message the program made itself.
    int key = qtKeyOf(wParam);
    if (key == 0) return;
    MSG made{window, message, wParam, 0, 0, {}, 0};
    char c = characterOf(&made);
    QKeyEvent event(message == WM_KEYDOWN ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier,
                    c >= ' ' ? QString(QChar(c)) : QString());
    sendKeyToToolkit(window->widget, &event);
}

void pumpUnderForeignLoop() {
    MSG msg;
    while (takeMessage(&msg, nullptr, 0, 0, true, false)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // Each window waiting for a paint gets one.
    std::vector<HWND> waiting;
    for (HWND w : userState::windows) {
        if (w->updatePending) waiting.push_back(w);
    }
    for (HWND w : waiting) {
        if (isLiveWindow(w) && w->updatePending) SendMessage(w, WM_PAINT, 0, 0);
    }
}

ForeignModalLoop::ForeignModalLoop() {
    ++userState::foreignModalDepth;
    wakeMessageLoop();
}

ForeignModalLoop::~ForeignModalLoop() { --userState::foreignModalDepth; }

namespace {

// GetMessage, whose wait also ends when `stop` says so after the toolkit
// handled events: false then, and no message taken.
bool getMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax, const std::function<bool()>& stop) {
    // Inside our own loop the dispatcher leaves the queue to us.
    int foreignDepth = userState::foreignModalDepth;
    userState::foreignModalDepth = 0;
    ++userState::messageLoopDepth;
    QCoreApplication::processEvents();
    bool taken;
    while (!(taken = takeMessage(msg, window, filterMin, filterMax, true)) && !(stop && stop())) {
        // Widgets of destroyed windows go once no handler of theirs can be running.
        if (userState::messageLoopDepth == 1) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    --userState::messageLoopDepth;
    userState::foreignModalDepth = foreignDepth;
    return taken;
}

}  // namespace

BOOL GetMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax) {
    getMessage(msg, window, filterMin, filterMax, nullptr);
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

GetResult getMessageUnless(MSG* msg, const std::function<bool()>& stop) {
    if (!getMessage(msg, nullptr, 0, 0, stop)) return GetResult::stopped;
    return msg->message == WM_QUIT ? GetResult::quit : GetResult::message;
}

BOOL PeekMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT remove) {
    QCoreApplication::processEvents();
    return takeMessage(msg, window, filterMin, filterMax, (remove & PM_REMOVE) != 0) ? TRUE : FALSE;
}

// A key press that stands for a character is followed by WM_CHAR, which
// comes out of the queue next.
BOOL TranslateMessage(const MSG* msg) {
    if (msg == nullptr || msg->message != WM_KEYDOWN) return FALSE;
    char c = characterOf(msg);
    if (c == '\0') return FALSE;
    MSG character{msg->hwnd, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), msg->lParam, 0, {}, 0};
    enqueue(character, true);
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (msg == nullptr || !isLiveWindow(msg->hwnd)) return 0;
    DWORD saved = dispatchingKeySerial;
    dispatchingKeySerial = msg->lPrivate;
    LRESULT result = msg->hwnd->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    dispatchingKeySerial = saved;
    return result;
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!isLiveWindow(window)) return 0;
    return window->proc(window, message, wParam, lParam);
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window != nullptr && !isLiveWindow(window)) return FALSE;
    enqueue(MSG{window, message, wParam, lParam, 0, {}, 0}, false);
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    userState::quitPosted = true;
    userState::quitCode = exitCode;
    wakeMessageLoop();
}

void resetQueue() {
    userState::queue.clear();
    for (RememberedKey& k : rememberedKeys) k = RememberedKey{};
    dispatchingKeySerial = 0;
}
