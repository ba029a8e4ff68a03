// The editing modes on freedoom2's MAP12 through the running editor
// (headless), at the view loading gives it (scale 8, the level's centre at
// pixel (400, 300)): one pick of each kind at pixels spread over the window;
// the feedback of one pointer move while a vertex is dragged with its lines;
// a right press that deletes a vertex with its lines. No drag step may ask
// for a full repaint: the counter `repaintsAsked` says whether one did.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/editor/running_editor.h"
#include "editor/level/level.h"
#include "editor/resources/resource_ids.h"
#include "editor/settings/shell_state.h"
#include "editor/state/view_state.h"
#include "editor/view/map_draw.h"
#include "editor/view/pick.h"
#include "platform/user/user.h"

namespace {

void openInMode(benchmark::State& state, int16_t mode) {
    if (!openMap12().loaded) state.SkipWithError("MAP12 did not load");
    SendMessage(mainWindow, WM_COMMAND, static_cast<WPARAM>(cmThingMode + mode - 1), 0);
    InvalidateRect(mainWindow, nullptr, TRUE);
    UpdateWindow(mainWindow);
}

LPARAM at(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

bool repaintAsked() {
    RECT update{};
    return GetUpdateRect(mainWindow, &update, FALSE) != FALSE;
}

// A 16 x 12 grid of pixels over the 636 x 457 client area.
std::vector<POINT> spreadPixels() {
    std::vector<POINT> pixels;
    for (int y = 10; y < 457; y += 37)
        for (int x = 10; x < 636; x += 39) pixels.push_back({x, y});
    return pixels;
}

void pick(benchmark::State& state) {
    const RunningEditor editor(state);
    openInMode(state, thingMode);
    const std::vector<POINT> pixels = spreadPixels();
    size_t i = 0;
    for (auto _ : state) {
        const POINT p = pixels[i++ % pixels.size()];
        const auto x = static_cast<int16_t>(p.x), y = static_cast<int16_t>(p.y);
        switch (state.range(0)) {
            case 0:
                benchmark::DoNotOptimize(pickThing(x, y));
                break;
            case 1:
                benchmark::DoNotOptimize(pickVertex(x, y));
                break;
            default:
                benchmark::DoNotOptimize(pickLinedef(x, y));
                break;
        }
    }
}
BENCHMARK(pick)->ArgName("thing0vertex1linedef2")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The vertex with the most linedefs, pressed at its pixel, then moved back
// and forth between two pixels 20 apart: each move inverts the vertex and
// its lines away and back on the main window's surface.
void dragVertex(benchmark::State& state) {
    const RunningEditor editor(state);
    openInMode(state, vertexMode);
    std::vector<int> lines(static_cast<size_t>(level.vertexes->count()));
    for (const Linedef& l : level.linedefs->records()) {
        ++lines[static_cast<size_t>(l.startVertex)];
        ++lines[static_cast<size_t>(l.endVertex)];
    }
    const auto busiest = static_cast<int16_t>(std::max_element(lines.begin(), lines.end()) - lines.begin());
    const Vertex& v = *level.vertexes->at(busiest);
    const Point16 p = mapToPixel(v.x, v.y);
    SendMessage(mainWindow, WM_LBUTTONDOWN, MK_LBUTTON, at(p.x, p.y));
    if (currentVertex != busiest) state.SkipWithError("the press picked another vertex");
    bool asked = false;
    int step = 0;
    for (auto _ : state) {
        SendMessage(mainWindow, WM_MOUSEMOVE, MK_LBUTTON, at(p.x + 20 * (step++ & 1), p.y));
        asked = asked || repaintAsked();
    }
    SendMessage(mainWindow, WM_LBUTTONUP, 0, at(p.x, p.y));
    state.counters["lines"] = static_cast<double>(highlightList.size());
    state.counters["repaintsAsked"] = asked;
}
BENCHMARK(dragVertex)->Unit(benchmark::kMicrosecond);

// A right press on vertex i's pixel for i = 0, 1, 2, ...: each deletes the
// vertexes whose marks hold the pointer (one or a few), with their linedefs
// and sidedefs.
void deleteVertex(benchmark::State& state) {
    const RunningEditor editor(state);
    openInMode(state, vertexMode);
    int16_t i = 0;
    int64_t deleted = 0;
    for (auto _ : state) {
        const Vertex& v = *level.vertexes->at(i);
        const Point16 p = mapToPixel(v.x, v.y);
        const int16_t before = level.vertexes->count();
        SendMessage(mainWindow, WM_RBUTTONDOWN, MK_RBUTTON, at(p.x, p.y));
        deleted += before - level.vertexes->count();
        i = static_cast<int16_t>((i + 1) % level.vertexes->count());
    }
    state.counters["vertexesPerPress"] = static_cast<double>(deleted) / static_cast<double>(state.iterations());
    state.counters["repaintsAsked"] = repaintAsked();
}
BENCHMARK(deleteVertex)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
