// The text window. Standard output goes into a pipe; a reader thread empties
// the pipe into a buffer (so a program that prints much between two pumps
// never blocks on a full pipe), and the window takes the buffer's text when
// messages are pumped and on a timer while a loop waits. Backspace removes
// the last character of the line, tabs go to the next multiple of 8.
#include "platform/user/textwin.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/user/window_internal.h"

namespace {

constexpr const char* className = "TextWindow";

struct TextWindow {
    HWND window = nullptr;
    QPlainTextEdit* view = nullptr;
    QTimer* timer = nullptr;
    int savedStdout = -1;
    int pipeRead = -1;
    int stopEvent = -1;
    std::thread reader;
    std::mutex mutex;
    std::string pending;  // read from the pipe, not yet shown
    std::deque<int> keys;
    std::chrono::steady_clock::time_point lastPoll;
};

TextWindow* text = nullptr;

// Empties the pipe into the buffer; the caller holds the mutex.
void readPipe(TextWindow& t) {
    char chunk[4096];
    ssize_t n;
    while ((n = read(t.pipeRead, chunk, sizeof chunk)) > 0) t.pending.append(chunk, static_cast<size_t>(n));
}

void readerLoop(TextWindow* t) {
    pollfd fds[2] = {{t->pipeRead, POLLIN, 0}, {t->stopEvent, POLLIN, 0}};
    for (;;) {
        if (poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents) return;
        std::lock_guard<std::mutex> lock(t->mutex);
        readPipe(*t);
        if (fds[0].revents & (POLLHUP | POLLERR)) return;
    }
}

void append(TextWindow& t, const std::string& output) {
    QTextCursor cursor(t.view->document());
    cursor.movePosition(QTextCursor::End);
    QString run;
    auto flush = [&] {
        cursor.insertText(run);
        run.clear();
    };
    for (char c : output) {
        if (c == '\b') {
            flush();
            if (cursor.positionInBlock() > 0) cursor.deletePreviousChar();
        } else if (c == '\t') {
            flush();
            int column = cursor.positionInBlock();
            cursor.insertText(QString(8 - column % 8, ' '));
        } else if (c != '\r') {
            run += QChar::fromLatin1(c);
        }
    }
    flush();
    t.view->verticalScrollBar()->setValue(t.view->verticalScrollBar()->maximum());
}

void showOutput() {
    if (text == nullptr) return;
    fflush(stdout);
    std::string output;
    {
        std::lock_guard<std::mutex> lock(text->mutex);
        readPipe(*text);
        output.swap(text->pending);
    }
    if (!output.empty() && text->view != nullptr) append(*text, output);
}

// Keys the message queue has no code for (most punctuation) stay with the
// toolkit; they reach the window's frame, which keeps them as key presses.
class UncodedKeys : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || text == nullptr) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->isAutoRepeat() || virtualKeyOf(key->key()) != 0) return false;
        QByteArray typed = key->text().toLatin1();
        text->keys.push_back(typed.isEmpty() ? 0 : static_cast<unsigned char>(typed[0]));
        return true;
    }
};

// Translates and dispatches; a key press that types no character is kept
// as the key 0, so that "any key" means any key.
void handleMessage(MSG& msg) {
    const bool typesCharacter = TranslateMessage(&msg);
    if (msg.message == WM_KEYDOWN && !typesCharacter && text != nullptr && msg.hwnd == text->window &&
        !(msg.lParam & 0x40000000)) {
        text->keys.push_back(0);
    }
    DispatchMessage(&msg);
}

LRESULT textWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CHAR:
            if (text != nullptr) text->keys.push_back(static_cast<int>(wParam));
            return 0;
        case WM_DESTROY:
            if (text != nullptr && text->window == window) {
                text->window = nullptr;
                text->view = nullptr;
            }
            return 0;
        default:
            return DefWindowProc(window, message, wParam, lParam);
    }
}

void redirectStdout(TextWindow& t) {
    int fds[2];
    if (pipe(fds) != 0) return;
    fflush(stdout);
    t.savedStdout = dup(STDOUT_FILENO);
    dup2(fds[1], STDOUT_FILENO);
    close(fds[1]);
    t.pipeRead = fds[0];
    fcntl(t.pipeRead, F_SETFL, fcntl(t.pipeRead, F_GETFL) | O_NONBLOCK);
    t.stopEvent = eventfd(0, 0);
    t.reader = std::thread(readerLoop, &t);
}

void restoreStdout(TextWindow& t) {
    if (t.pipeRead < 0) return;
    uint64_t one = 1;
    if (write(t.stopEvent, &one, sizeof one) != sizeof one) return;
    t.reader.join();
    fflush(stdout);
    dup2(t.savedStdout, STDOUT_FILENO);
    close(t.savedStdout);
    close(t.pipeRead);
    close(t.stopEvent);
    t.pipeRead = -1;
}

}  // namespace

HWND textWindowOpen() {
    if (text != nullptr) return text->window;
    if (findWindowClass(className) == nullptr) {
        registerBuiltInClass({className, 0, textWindowProc, nullptr, nullptr, nullptr, "", nullptr, true});
    }
    text = new TextWindow;
    HWND window = CreateWindow(className, "", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, nullptr, nullptr,
                               programInstance(), nullptr);
    text->window = window;
    text->view = new QPlainTextEdit(window->client);
    text->view->setReadOnly(true);
    text->view->setFont(QFont("Liberation Mono", 10));
    text->view->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* layout = new QVBoxLayout(window->client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text->view);
    auto* uncodedKeys = new UncodedKeys;
    uncodedKeys->setParent(window->widget);  // goes with the window
    window->widget->installEventFilter(uncodedKeys);
    text->timer = new QTimer(text->view);
    QObject::connect(text->timer, &QTimer::timeout, showOutput);
    text->timer->start(50);
    redirectStdout(*text);
    ShowWindow(window, SW_SHOWNORMAL);
    return window;
}

HWND textWindowHandle() { return text != nullptr && isLiveWindow(text->window) ? text->window : nullptr; }

// The toolkit is asked for new events at most every 10 ms: a program calls
// this in its innermost loops, and the window needs no more to stay alive.
void textWindowPumpMessages() {
    if (text == nullptr) return;
    auto now = std::chrono::steady_clock::now();
    if (now - text->lastPoll < std::chrono::milliseconds(10)) return;
    text->lastPoll = now;
    showOutput();
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        if (msg.message == WM_SYSCOMMAND && (msg.wParam & 0xFFF0) == SC_CLOSE) continue;
        handleMessage(msg);
    }
}

void textWindowDropPendingClose() {
    if (text == nullptr) return;
    text->lastPoll = {};
    textWindowPumpMessages();
}

bool textWindowKeyPressed() {
    if (text == nullptr) return false;
    text->lastPoll = {};
    textWindowPumpMessages();
    return !text->keys.empty();
}

int textWindowReadKey() {
    if (text == nullptr) return -1;
    showOutput();
    MSG msg;
    while (text->keys.empty() && textWindowHandle() != nullptr) {
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return -1;
        }
        handleMessage(msg);
    }
    if (text->keys.empty()) return -1;
    int key = text->keys.front();
    text->keys.pop_front();
    return key;
}

void textWindowClose() {
    if (text == nullptr) return;
    showOutput();
    restoreStdout(*text);
    if (textWindowHandle() != nullptr) DestroyWindow(text->window);
    delete text;
    text = nullptr;
}

std::string textWindowText() {
    showOutput();
    if (text == nullptr || text->view == nullptr) return "";
    return text->view->toPlainText().toLatin1().toStdString();
}
