/*
 * Builds a home folder on disk, starts the editor on it and later shuts it down, and loads one
 * level. The environment variable, the WAD link and any configuration are in place before
 * start-up.
 */
#include "bench/editor/running_editor.h"

#include <cstdlib>
#include <filesystem>

#include "editor/settings/shell_state.h"
#include "editor/shell/startup.h"
#include "platform/user/headless.h"
#include "platform/user/user.h"
#include "tests/support/game_data.h"

LoadResult openMap12() {
    return loadLevel(gameDataPath("freedoom2.wad"), [](const std::vector<std::string>&) { return "MAP12"; });
}

RunningEditor::RunningEditor(benchmark::State& state, const char* configuration) {
    static int argc = 1;
    static char name[] = "editor_bench";
    static char* argv[] = {name, nullptr};
    startHeadlessWindowSystem(argc, argv);
    setenv("KIVEDIT_HOME", home_.path().c_str(), 1);
    std::filesystem::create_directories(home_.path() + "/C/DOOM");
    std::filesystem::create_symlink(gameDataPath("freedoom2.wad"), home_.path() + "/C/DOOM/DOOM2.WAD");
    if (configuration) std::filesystem::copy_file(configuration, home_.file("KIVEDIT.INI"));
    if (startEditor(programInstance(), nullptr) != 0) state.SkipWithError("the editor did not start");
}

RunningEditor::~RunningEditor() {
    // Posted first so that the loop below ends and its result reaches closeEditor; home_ is
    // destroyed only after this body.
    PostQuitMessage(0);
    closeEditor(runMessageLoop());
    resetWindowSystem();
}
