#include "platform/user/headless.h"

#include <stdlib.h>

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/user/user.h"

namespace {

// The runtime folder this process made, removed at exit; empty when the
// environment gave one.
std::string madeRuntimeFolder;

void removeRuntimeFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(madeRuntimeFolder, ignored);
}

void makeRuntimeFolder() {
    if (getenv("XDG_RUNTIME_DIR") != nullptr || !madeRuntimeFolder.empty()) return;
    std::error_code error;
    std::string folder = (std::filesystem::temp_directory_path(error) / "kiv-runtime-XXXXXX").string();
    if (error || mkdtemp(folder.data()) == nullptr) return;
    madeRuntimeFolder = folder;
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    atexit(removeRuntimeFolder);
}

void filterMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // The offscreen plugin's, and the toolkit's remark on the pointer leaving a
    // window in the capture tests.
    if (message.contains("This plugin does not support") || message.contains("occurs outside target window")) return;
    if (type != QtDebugMsg) fprintf(stderr, "Qt: %s\n", message.toLocal8Bit().constData());
}

}  // namespace

void startHeadlessWindowSystem(int& argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    makeRuntimeFolder();
    qInstallMessageHandler(filterMessages);
    startWindowSystem(argc, argv);
}
