// Runs the window system's tests headless: the offscreen platform, a private
// runtime folder, the offscreen plugin's chatter filtered out, and every
// dialog nobody answers reported as a failure instead of waiting for a user.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QString>
#include <QtGlobal>
#include <cstring>
#include <string>

#include "platform/user/seams.h"
#include "platform/user/user.h"

namespace {

void filterMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // The offscreen plugin's, and the toolkit's remark on the pointer leaving a
    // window in the capture tests.
    if (message.contains("This plugin does not support") || message.contains("occurs outside target window")) return;
    if (type != QtDebugMsg) fprintf(stderr, "Qt: %s\n", message.toLocal8Bit().constData());
}

}  // namespace

// The leak checker of the sanitizer build reads its suppressions from this
// hook: fontconfig keeps a cache that it never frees.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::string runtime = "/tmp/kiv-user-runtime-XXXXXX";
    if (getenv("XDG_RUNTIME_DIR") == nullptr && mkdtemp(runtime.data()) != nullptr) {
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    qInstallMessageHandler(filterMessages);
    testing::InitGoogleTest(&argc, argv);
    startWindowSystem(argc, argv);
    failOnUnansweredDialogs([](const std::string& what) { ADD_FAILURE() << what; });
    return RUN_ALL_TESTS();
}
