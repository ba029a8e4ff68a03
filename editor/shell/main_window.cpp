/*
 * Paints the map, runs menu commands, records the main window's place and passes the remaining
 * messages to the procedure of the active editing mode. Menu commands are looked up in a table of
 * ids and functions, whose four mode entries all end in selectMode. That function changes
 * editMode, which decides where the next unhandled message goes. Moves and sizes end up in
 * mainRect and showState, the same variables start-up uses to place and show the window.
 * Destroying the window posts the quit message that ends the message loop.
 */
#include "editor/shell/main_window.h"

#include <array>

#include "editor/modes/modes.h"
#include "editor/resources/resource_ids.h"
#include "editor/settings/shell_state.h"
#include "editor/shell/file_commands.h"
#include "editor/shell/stats_boxes.h"
#include "editor/state/view_state.h"
#include "editor/view/map_draw.h"

namespace {

// Which property editor each mode shows; every other one is hidden.
struct ModeView {
    int16_t mode;
    int menuItem;
    HWND* shownEditor;  // nullptr: the mode shows none
};
// selectMode finds a row by mode - thingMode, so the rows must stand in the order of the mode
// values, without gaps, and the mode it is given must be one of these four.
const std::array<ModeView, 4> modeViews{{
    {thingMode, cmThingMode, &thingEditorWindow},
    {vertexMode, cmVertexMode, nullptr},
    {linedefMode, cmLinedefMode, nullptr},
    {sectorMode, cmSectorMode, &sectorEditorWindow},
}};
// Holds the addresses of the handle variables, not the handles, because the windows are created
// only later, during start-up. selectMode compares these addresses with shownEditor and reads the
// handle at the moment of the switch.
const std::array<HWND*, 4> propertyEditors{&thingEditorWindow, &sectorEditorWindow, &linedefEditorWindow,
                                           &sidedefEditorWindow};

void exitCommand(HWND window) {
    DestroyWindow(window);
    PostQuitMessage(0);
}

struct Command {
    int id;
    void (*run)(HWND window);
};
const std::array<Command, 11> commands{{
    {cmNew, newCommand},
    {cmOpen, openCommand},
    {cmSave, saveCommand},
    {cmSaveAs, saveAsCommand},
    {cmExit, exitCommand},
    {cmThingMode, [](HWND w) { selectMode(w, thingMode); }},
    {cmVertexMode, [](HWND w) { selectMode(w, vertexMode); }},
    {cmLinedefMode, [](HWND w) { selectMode(w, linedefMode); }},
    {cmSectorMode, [](HWND w) { selectMode(w, sectorMode); }},
    {cmWadStatistics, showWadStatistics},
    {cmAboutBox, showAboutBox},
}};

void paint(HWND window) {
    PAINTSTRUCT paintInfo{};
    const HDC dc = BeginPaint(window, &paintInfo);
    // The drawing must stay between BeginPaint and EndPaint: BeginPaint marks the area as painted,
    // and without it WM_PAINT would keep coming back.
    paintMap(dc);
    EndPaint(window, &paintInfo);
}

// mainRect is the normal rectangle: a minimized or maximized window leaves
// it as it was, so the keys written at exit describe the normal window.
void recordMainRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    mainRect = {static_cast<int16_t>(rect.left), static_cast<int16_t>(rect.top), static_cast<int16_t>(rect.right),
                static_cast<int16_t>(rect.bottom)};
}

// The values 1, 2 and 3 are those of SW_SHOWNORMAL, SW_SHOWMINIMIZED and SW_SHOWMAXIMIZED, so
// start-up can hand showState straight to ShowWindow. Other size types change nothing.
void sized(HWND window, WPARAM sizeType) {
    if (sizeType == SIZE_RESTORED) {
        recordMainRect(window);
        showState = 1;
    } else if (sizeType == SIZE_MINIMIZED) {
        showState = 2;
    } else if (sizeType == SIZE_MAXIMIZED) {
        showState = 3;
    }
}

LRESULT passToMode(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (editMode) {
        case thingMode:
            return thingModeProc(window, message, wParam, lParam);
        case vertexMode:
            return vertexModeProc(window, message, wParam, lParam);
        case linedefMode:
            return linedefModeProc(window, message, wParam, lParam);
        case sectorMode:
            return sectorModeProc(window, message, wParam, lParam);
        default:
            return DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace

void selectMode(HWND window, int16_t mode) {
    if (editMode == mode) return;
    const ModeView& view = modeViews[static_cast<size_t>(mode - thingMode)];
    const HMENU menu = GetMenu(window);
    for (const ModeView& other : modeViews)
        CheckMenuItem(menu, static_cast<UINT>(other.menuItem),
                      MF_BYCOMMAND | (other.mode == mode ? MF_CHECKED : MF_UNCHECKED));
    // Hides first, the show last, so two editors are never up at once.
    for (HWND* editor : propertyEditors)
        if (editor != view.shownEditor) ShowWindow(*editor, SW_HIDE);
    if (view.shownEditor) ShowWindow(*view.shownEditor, SW_SHOW);
    // This only marks the window for repainting. WM_PAINT is handled later, when editMode already
    // holds the new mode.
    InvalidateRect(window, nullptr, TRUE);
    editMode = mode;
    // A drag belongs to the mode that began it: thing and vertex mode share
    // the flag, and a thing drag must not go on as a vertex drag.
    dragging = false;
}

bool runCommand(HWND window, int command) {
    for (const Command& c : commands) {
        if (c.id == command) {
            c.run(window);
            return true;
        }
    }
    return false;
}

namespace kivedit {

LRESULT WNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            paint(window);
            return 0;
        case WM_COMMAND:
            // A number missing from the table goes to the default handling, so WM_COMMAND never
            // reaches a mode procedure from here.
            if (runCommand(window, LOWORD(wParam))) return 0;
            return DefWindowProc(window, message, wParam, lParam);
        case WM_MOVE:
            // Minimized and maximized windows move too, and their rectangles must not replace the
            // normal one.
            if (!IsIconic(window) && !IsZoomed(window)) recordMainRect(window);
            return 0;
        case WM_SIZE:
            sized(window, wParam);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        default:
            return passToMode(window, message, wParam, lParam);
    }
}

}  // namespace kivedit
