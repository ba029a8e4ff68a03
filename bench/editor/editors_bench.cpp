// The property editors with freedoom2.wad as the game WAD and the sample
// configuration: what making them adds to start-up (the type tables, the
// texture names of TEXTURE1 and TEXTURE2, the flat names), a refresh of each
// on MAP12, and drawing the two flat previews.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "editor/dialogs/editors.h"
#include "editor/level/level.h"
#include "editor/level/load_level.h"
#include "editor/settings/editor_messages.h"
#include "editor/settings/shell_state.h"
#include "editor/shell/startup.h"
#include "editor/state/view_state.h"
#include "platform/user/user.h"
#include "tests/support/game_data.h"
#include "tests/support/wad_builder.h"

namespace {

// The editor running headless on freedoom2.wad and the sample
// configuration, for one benchmark.
class RunningEditor {
public:
    explicit RunningEditor(benchmark::State& state) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "editor_bench";
        static char* argv[] = {name, nullptr};
        startWindowSystem(argc, argv);
        setenv("KIVEDIT_HOME", home_.path().c_str(), 1);
        std::filesystem::create_directories(home_.path() + "/C/DOOM");
        std::filesystem::create_symlink(gameDataPath("freedoom2.wad"), home_.path() + "/C/DOOM/DOOM2.WAD");
        std::filesystem::copy_file(std::string(KIV_SOURCE_DIR) + "/editor/resources/sample-kivedit.ini",
                                   home_.file("KIVEDIT.INI"));
        if (startEditor(programInstance(), nullptr) != 0) state.SkipWithError("the editor did not start");
    }
    ~RunningEditor() {
        PostQuitMessage(0);
        closeEditor(runMessageLoop());
        resetWindowSystem();
    }

private:
    TempDir home_;
};

struct Editor {
    const char* resource;
    DLGPROC procedure;
};
const Editor editors[] = {{"THING_EDITOR", THINGPROC},
                          {"SECTOR_EDITOR", SECTORPROC},
                          {"LINEDEF_EDITOR", LINEDEFPROC},
                          {"SIDEDEF_EDITOR", SIDEDEFPROC}};

// Making the four editors as start-up does; destroying them is not timed.
void createEditors(benchmark::State& state) {
    const RunningEditor running(state);
    HWND made[4] = {};
    for (auto _ : state) {
        for (int i = 0; i < 4; ++i)
            made[i] = CreateDialog(instance, editors[i].resource, mainWindow, editors[i].procedure);
        state.PauseTiming();
        for (HWND window : made) DestroyWindow(window);
        state.ResumeTiming();
    }
    made[0] = CreateDialog(instance, "SIDEDEF_EDITOR", mainWindow, SIDEDEFPROC);
    made[1] = CreateDialog(instance, "SECTOR_EDITOR", mainWindow, SECTORPROC);
    state.counters["textures"] = static_cast<double>(SendDlgItemMessage(made[0], 10, CB_GETCOUNT, 0, 0));
    state.counters["flats"] = static_cast<double>(SendDlgItemMessage(made[1], 14, CB_GETCOUNT, 0, 0));
}
BENCHMARK(createEditors)->Unit(benchmark::kMillisecond);

// One UM_REFRESH of an editor on MAP12, the current records in the middle
// of their arrays; the Linedef Editor's refresh includes the Sidedef
// Editor's.
void refreshEditor(benchmark::State& state) {
    const RunningEditor running(state);
    const LoadResult loaded =
        loadLevel(gameDataPath("freedoom2.wad"), [](const std::vector<std::string>&) { return "MAP12"; });
    if (!loaded.loaded) state.SkipWithError("MAP12 did not load");
    currentThing = static_cast<int16_t>(level.things->count() / 2);
    currentLinedef = static_cast<int16_t>(level.linedefs->count() / 2);
    currentSector = static_cast<int16_t>(level.sectors->count() / 2);
    const HWND windows[] = {thingEditorWindow, linedefEditorWindow, sectorEditorWindow};
    const HWND editor = windows[state.range(0)];
    for (auto _ : state) SendMessage(editor, UM_REFRESH, 0, 0);
}
BENCHMARK(refreshEditor)->ArgName("thing0_linedef1_sector2")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// Both previews: the file opened once, two seeks and reads of 4096 bytes,
// two transfers through the game palette.
void flatPreviews(benchmark::State& state) {
    const RunningEditor running(state);
    for (const int list : {14, 15}) SendDlgItemMessage(sectorEditorWindow, list, CB_SETCURSEL, 7, 0);
    for (auto _ : state) drawFlatPreviews(sectorEditorWindow);
}
BENCHMARK(flatPreviews)->Unit(benchmark::kMicrosecond);

}  // namespace
