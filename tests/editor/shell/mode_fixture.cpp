/*
 * Puts the running editor into a known level, view and mode, feeds it mouse and command messages,
 * and reads back pixels, refresh counts and index state. SetUp starts the editor before it swaps
 * the property editor handles for counting windows. startWith comes next, since it loads the level
 * and clears the counts. Input is sent synchronously, so results can be checked as soon as a
 * helper returns.
 */
#include "tests/editor/shell/mode_fixture.h"

#include <map>

#include "editor/resources/resource_ids.h"
#include "editor/settings/editor_messages.h"
#include "editor/settings/shell_state.h"
#include "editor/view/map_draw.h"
#include "platform/gdi/gdi.h"

namespace {

// The windows that stand in for the property editors count their refreshes.
std::map<HWND, int> refreshes;

LRESULT recorderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == UM_REFRESH) {
        ++refreshes[window];
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// The main window is the owner, so it must exist by now. Each call registers the same class name
// again and ignores the result, since one registration is enough for CreateWindow.
HWND makeRecorder() {
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = recorderProc;
    windowClass.lpszClassName = "RefreshRecorder";
    RegisterClass(&windowClass);
    return CreateWindow("RefreshRecorder", "", WS_POPUP, 0, 0, 10, 10, mainWindow, nullptr, nullptr, nullptr);
}

// Modes count from 1 and their command ids are consecutive: mode 3 gives cmThingMode + 2.
int modeCommand(int16_t mode) { return cmThingMode + (mode - 1); }

// The surface of `dc` as 32-bit pixels, through a bitmap of the same size.
std::vector<uint32_t> surfaceOf(HDC dc, int width, int height) {
    // Copying into a 32-bit bitmap fixes the format at 4 bytes a pixel without row padding,
    // whatever the depth of the source.
    const HDC copy = CreateCompatibleDC(nullptr);
    const HBITMAP bitmap = CreateBitmap(width, height, 1, 32, nullptr);
    const HGDIOBJ previous = SelectObject(copy, bitmap);
    BitBlt(copy, 0, 0, width, height, dc, 0, 0, SRCCOPY);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    GetBitmapBits(bitmap, static_cast<LONG>(pixels.size() * 4), pixels.data());
    SelectObject(copy, previous);
    DeleteObject(bitmap);
    DeleteDC(copy);
    return pixels;
}

template <class A>
int countOf(const A* array) {
    // A missing array counts as empty, so checkIndex then accepts only -1.
    return array ? array->count() : 0;
}

// An index inside its array, or -1 when `none` allows it.
void checkIndex(std::string& faults, const char* name, int index, int count, bool none = true) {
    // With count 4, -1 to 3 pass, or 0 to 3 when `none` is false. Faults are appended rather than
    // returned at once, so one call of indexFaults reports them together.
    if (index < (none ? -1 : 0) || index >= count)
        faults += std::string(name) + " " + std::to_string(index) + " of " + std::to_string(count) + "; ";
}

}  // namespace

void ModeTest::SetUp() {
    EditorTest::SetUp();
    start();
    refreshes.clear();
    thingEditorWindow = makeRecorder();
    sectorEditorWindow = makeRecorder();
    linedefEditorWindow = makeRecorder();
}

void ModeTest::startWith(const LevelRecords& records, int16_t mode) {
    WadBuilder wad;
    addLevel(wad, "MAP01", records);
    const std::string path = home.file("level.wad");
    wad.writeTo(path);
    // The answer is queued first because the command asks for its file before it returns.
    fileAnswers.push_back(path);
    command(cmOpen);
    ASSERT_TRUE(level.things && level.vertexes && level.linedefs && level.sidedefs && level.sectors);
    viewScale = 1;
    // Map y points up and pixel y down: with these offsets map (100, -100) lands at pixel (400,
    // 300).
    viewOffsetX = 300;
    viewOffsetY = -200;
    command(modeCommand(mode));
    repaint();
    // Refreshes sent while opening, switching mode and painting are dropped, so a test counts from
    // zero.
    refreshes.clear();
}

void ModeTest::repaint() {
    InvalidateRect(mainWindow, nullptr, TRUE);
    UpdateWindow(mainWindow);
}

void ModeTest::mouse(UINT message, int x, int y) {
    WPARAM buttons = 0;
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) buttons = MK_LBUTTON;
    if (message == WM_RBUTTONDOWN) buttons = MK_RBUTTON;
    // The casts keep the low 16 bits of each coordinate, so a small negative pixel survives when
    // read back as a signed 16-bit value.
    SendMessage(mainWindow, message, buttons, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
}

void ModeTest::plus() { SendMessage(mainWindow, UM_ADD, 0, 0); }
void ModeTest::minus() { SendMessage(mainWindow, UM_DELETE, 0, 0); }

COLORREF ModeTest::pixel(int x, int y) const { return GetPixel(mainDC, x, y); }

bool ModeTest::repaintPending() const {
    RECT update{};
    // FALSE means no erasing, and the call does not validate the region, so asking leaves a
    // pending repaint pending.
    return GetUpdateRect(mainWindow, &update, FALSE) != FALSE;
}

::testing::AssertionResult ModeTest::surfaceMatchesPaint() const {
    RECT client{};
    GetClientRect(mainWindow, &client);
    const int w = client.right, h = client.bottom;
    const std::vector<uint32_t> shown = surfaceOf(mainDC, w, h);
    const HDC fresh = CreateCompatibleDC(nullptr);
    const HBITMAP bitmap = CreateBitmap(w, h, 1, 32, nullptr);
    const HGDIOBJ previous = SelectObject(fresh, bitmap);
    // A new bitmap has no defined contents, so the background has to go in before the map is
    // drawn.
    FillRect(fresh, &client, backgroundBrush);
    paintMap(fresh);
    const std::vector<uint32_t> painted = surfaceOf(fresh, w, h);
    SelectObject(fresh, previous);
    DeleteObject(bitmap);
    DeleteDC(fresh);
    for (size_t i = 0; i < shown.size(); ++i) {
        // Pixels are stored row after row: with w = 800, i = 1605 is pixel (5, 2).
        if (shown[i] != painted[i])
            return ::testing::AssertionFailure()
                   << "pixel (" << i % static_cast<size_t>(w) << ", " << i / static_cast<size_t>(w) << ") differs";
    }
    return ::testing::AssertionSuccess();
}

// An editor that got no message has no entry yet; the lookup adds one with count 0.
int ModeTest::thingRefreshes() const { return refreshes[thingEditorWindow]; }
int ModeTest::sectorRefreshes() const { return refreshes[sectorEditorWindow]; }
int ModeTest::linedefRefreshes() const { return refreshes[linedefEditorWindow]; }

std::string indexFaults() {
    std::string faults;
    const int things = countOf(level.things), vertexes = countOf(level.vertexes), lines = countOf(level.linedefs),
              sides = countOf(level.sidedefs), sectors = countOf(level.sectors);
    checkIndex(faults, "currentThing", currentThing, things);
    checkIndex(faults, "currentVertex", currentVertex, vertexes);
    checkIndex(faults, "currentLinedef", currentLinedef, lines);
    checkIndex(faults, "currentSector", currentSector, sectors);
    checkIndex(faults, "rememberedLinedef", rememberedLinedef, lines);
    checkIndex(faults, "currentRightSidedef", currentRightSidedef, sides);
    checkIndex(faults, "currentLeftSidedef", currentLeftSidedef, sides);
    checkIndex(faults, "previousPick", previousPick, vertexes);
    checkIndex(faults, "lastPick", lastPick, vertexes);
    for (int16_t entry : highlightList) checkIndex(faults, "highlightList entry", entry, lines);
    if (level.linedefs) {
        for (const Linedef& l : level.linedefs->records()) {
            // A linedef needs two real vertexes, so -1 is a fault here, while either of its
            // sidedefs may be -1.
            checkIndex(faults, "startVertex", l.startVertex, vertexes, false);
            checkIndex(faults, "endVertex", l.endVertex, vertexes, false);
            checkIndex(faults, "rightSidedef", l.rightSidedef, sides);
            checkIndex(faults, "leftSidedef", l.leftSidedef, sides);
        }
    }
    if (level.sidedefs)
        for (const Sidedef& s : level.sidedefs->records()) checkIndex(faults, "sector", s.sector, sectors);
    return faults;
}
