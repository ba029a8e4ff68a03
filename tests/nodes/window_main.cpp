// Runs the window front end's tests headless: the offscreen platform, a
// private runtime folder, and every file dialog that a test does not answer
// reported as a failure instead of waiting for a user.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/user/seams.h"
#include "platform/user/user.h"

// The leak checker of the sanitizer build reads its suppressions from this
// hook: fontconfig keeps a cache that it never frees.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::string runtime = (std::filesystem::temp_directory_path() / "kiv-pex11w-runtime-XXXXXX").string();
    if (getenv("XDG_RUNTIME_DIR") == nullptr && mkdtemp(runtime.data()) != nullptr) {
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    testing::InitGoogleTest(&argc, argv);
    startWindowSystem(argc, argv);
    failOnUnansweredDialogs([](const std::string& what) { ADD_FAILURE() << what; });
    return RUN_ALL_TESTS();
}
