// The window system as a whole: its process-wide state, its start (the
// toolkit's application object, the built-in classes and the library
// "BWCC.DLL"), the entry point of a program, and the reset that tests use.
#include <QApplication>
#include <QFont>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/user/bwcc.h"
#include "platform/user/resources.h"
#include "platform/user/seams.h"
#include "platform/user/textwin.h"
#include "platform/user/window_internal.h"

namespace userState {
std::vector<HWND> windows;
std::deque<MSG> queue;
bool quitPosted = false;
int quitCode = 0;
HWND capture = nullptr;
HWND focus = nullptr;
int foreignModalDepth = 0;
int messageLoopDepth = 0;
DWORD messageTime = 0;
int beeps = 0;
UINT lastBeep = 0;
}  // namespace userState

namespace {

// The program's instance: any non-null handle does, resources are the process's.
HINSTANCE__* const instance = reinterpret_cast<HINSTANCE__*>(uintptr_t{0x0400});

// While the toolkit starts: its complaints about a display it cannot open
// are held back, and its fatal error (it found no display at all) becomes
// one line that says what the program needs, and a failed exit.
QtMessageHandler previousHandler = nullptr;
const char* programName = "program";

void startupMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s: needs a graphical display, and none could be opened (is DISPLAY set?)\n",
                     programName);
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (QString(context.category ? context.category : "").startsWith("qt.qpa")) return;
    if (previousHandler != nullptr) previousHandler(type, context, message);
}

}  // namespace

HINSTANCE programInstance() { return instance; }

void startWindowSystem(int& argc, char** argv) {
    if (QApplication::instance() == nullptr) {
        // Keep whole device pixels per logical pixel where the toolkit scales.
        QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
        if (argc > 0 && argv[0] != nullptr) {
            const char* slash = std::strrchr(argv[0], '/');
            programName = slash != nullptr ? slash + 1 : argv[0];
        }
        previousHandler = qInstallMessageHandler(startupMessages);
        new QApplication(argc, argv);
        qInstallMessageHandler(previousHandler);
        QApplication::setFont(QFont("Liberation Sans", 9));
    }
    installKeyFilter();
    registerDialogClass();
    registerStandardControls();
    registerListControls();
    registerBwccLibrary();
}

int runWinMain(int argc, char** argv, WinMainProc winMain) {
    startWindowSystem(argc, argv);
    char commandLine[] = "";
    return winMain(programInstance(), nullptr, commandLine, SW_SHOWNORMAL);
}

void resetWindowSystem() {
    textWindowClose();
    std::vector<HWND> topLevel;
    for (HWND w : userState::windows) {
        if (w->parent == nullptr) topLevel.push_back(w);
    }
    for (auto it = topLevel.rbegin(); it != topLevel.rend(); ++it) DestroyWindow(*it);
    resetQueue();
    userState::quitPosted = false;
    userState::quitCode = 0;
    userState::capture = nullptr;
    userState::focus = nullptr;
    userState::foreignModalDepth = 0;
    userState::beeps = 0;
    userState::lastBeep = 0;
    resetMenus();
    resetWindowClasses();
    resetResources();
    resetCursors();
    resetDialogSeams();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
