// The property editors with freedoom2.wad as the game WAD and the sample
// configuration: what making them adds to start-up (the type tables, the
// texture names of TEXTURE1 and TEXTURE2, the flat names), a refresh of each
// on MAP12, and drawing the two flat previews.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/editor/running_editor.h"
#include "editor/dialogs/editors.h"
#include "editor/level/level.h"
#include "editor/settings/editor_messages.h"
#include "editor/settings/shell_state.h"
#include "editor/state/view_state.h"
#include "platform/user/user.h"

namespace {

// The sample configuration that scripts/run puts in place.
const std::string sampleConfiguration = std::string(KIV_SOURCE_DIR) + "/editor/resources/sample-kivedit.ini";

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
    const RunningEditor running(state, sampleConfiguration.c_str());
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
    const RunningEditor running(state, sampleConfiguration.c_str());
    if (!openMap12().loaded) state.SkipWithError("MAP12 did not load");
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
    const RunningEditor running(state, sampleConfiguration.c_str());
    for (const int list : {14, 15}) SendDlgItemMessage(sectorEditorWindow, list, CB_SETCURSEL, 7, 0);
    for (auto _ : state) drawFlatPreviews(sectorEditorWindow);
}
BENCHMARK(flatPreviews)->Unit(benchmark::kMicrosecond);

}  // namespace
