// Opening freedoom2's MAP12 (10,884 linedefs, the largest Freedoom level)
// and painting it: the first paint of the default 640 x 480 window, and one
// full repaint of a 3840 x 2160 window. Each paint draws the whole level,
// into a true-colour memory surface, and through the editor's main window.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/editor/running_editor.h"
#include "editor/level/level.h"
#include "editor/level/load_level.h"
#include "editor/settings/shell_state.h"
#include "editor/shell/startup.h"
#include "editor/state/view_state.h"
#include "editor/view/map_draw.h"
#include "platform/user/user.h"
#include "tests/support/game_data.h"
#include "tests/support/wad_builder.h"

namespace {

struct Surface {
    Surface(int width, int height) : w(width), h(height) {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateBitmap(width, height, 1, 32, nullptr);
        previous = SelectObject(dc, bitmap);
    }
    ~Surface() {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // What the window's erase and paint messages do.
    void paint() const {
        const RECT all{0, 0, w, h};
        FillRect(dc, &all, backgroundBrush);
        paintMap(dc);
    }
    int w, h;
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;
};

void makeDrawingObjects() {
    normalPen = CreatePen(PS_SOLID, 1, normalColour);
    highlightPen = CreatePen(PS_SOLID, 1, highlightColour);
    erasePen = CreatePen(PS_SOLID, 1, backgroundColour);
    backgroundBrush = CreateSolidBrush(backgroundColour);
}

void openAndFirstPaint(benchmark::State& state) {
    makeDrawingObjects();
    editMode = static_cast<int16_t>(state.range(0));
    const Surface window(640, 480);
    for (auto _ : state) {
        if (!openMap12().loaded) state.SkipWithError("MAP12 did not load");
        window.paint();
    }
    state.counters["linedefs"] = level.linedefs ? level.linedefs->count() : 0;
}
BENCHMARK(openAndFirstPaint)->Arg(thingMode)->Arg(linedefMode)->Unit(benchmark::kMillisecond);

// The share of the window's pixels that the paint changed.
double drawnShare(const Surface& window) {
    long drawn = 0;
    for (int y = 0; y < window.h; ++y)
        for (int x = 0; x < window.w; ++x) drawn += GetPixel(window.dc, x, y) != backgroundColour;
    return static_cast<double>(drawn) / (static_cast<double>(window.w) * window.h);
}

// The level at scale 3, centred on the big window, which it then fills.
void repaint4k(benchmark::State& state) {
    makeDrawingObjects();
    editMode = static_cast<int16_t>(state.range(0));
    if (!openMap12().loaded) state.SkipWithError("MAP12 did not load");
    // Loading centred the level on pixel (400, 300) at scale 8.
    viewScale = 3;
    viewOffsetX = static_cast<int16_t>(viewOffsetX + 1920 * 3 - 400 * 8);
    viewOffsetY = static_cast<int16_t>(viewOffsetY + 300 * 8 - 1080 * 3);
    const Surface window(3840, 2160);
    for (auto _ : state) window.paint();
    state.counters["drawn"] = drawnShare(window);
}
BENCHMARK(repaint4k)->Arg(thingMode)->Arg(linedefMode)->Unit(benchmark::kMillisecond);

// The same through the editor itself, headless: Open's work (the chooser
// answered MAP12) and the main window's erase and paint messages into its
// surface, in the default window and in one of 3840 x 2160.
void editorWindow(benchmark::State& state) {
    const RunningEditor editor(state);
    const bool big = state.range(0) != 0;
    if (big) MoveWindow(mainWindow, 0, 0, 3840, 2160, TRUE);
    if (!openMap12().loaded) state.SkipWithError("MAP12 did not load");
    for (auto _ : state) {
        if (!big && !openMap12().loaded) state.SkipWithError("MAP12 did not load");
        InvalidateRect(mainWindow, nullptr, TRUE);
        UpdateWindow(mainWindow);
    }
    RECT client{};
    GetClientRect(mainWindow, &client);
    state.counters["clientWidth"] = client.right;
    state.counters["clientHeight"] = client.bottom;
}
BENCHMARK(editorWindow)->ArgName("window3840x2160")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
