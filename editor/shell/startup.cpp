/*
 * Brings the editor up, pumps its messages and takes it down again. startEditor fills the shared
 * handles and settings in an order where each step needs earlier ones: the library before the
 * dialogs, the brush before the window class, the game's directory before the tool windows and the
 * palette. runMessageLoop then runs until the main window posts the quit message, and closeEditor
 * releases what start-up made. A failure after the library has loaded goes through failStart,
 * which undoes the steps taken so far, so closeEditor is not called then.
 */
#include "editor/shell/startup.h"

#include "editor/dialogs/editors.h"
#include "editor/level/level.h"
#include "editor/resources/resources.h"
#include "editor/settings/error_box.h"
#include "editor/settings/shell_state.h"
#include "editor/settings/window_position.h"
#include "editor/shell/config.h"
#include "editor/shell/main_window.h"
#include "editor/shell/palette.h"
#include "editor/view/button_bar.h"
#include "editor/view/map_draw.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"

namespace {

HINSTANCE customControls = nullptr;  // BWCC.DLL, which every dialog's classes come from

// The platform reports a failed load with a value below 32.
bool loaded(HINSTANCE library) { return reinterpret_cast<uintptr_t>(library) >= 32; }

void registerMainClass() {
    WNDCLASS windowClass{};
    // CS_OWNDC gives the window one device context for its whole life, so the palette that
    // selectGamePalette selects into mainDC stays in force for later painting. CS_DBLCLKS is
    // needed for double-click messages to arrive at all.
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS | CS_OWNDC | CS_BYTEALIGNWINDOW;
    windowClass.lpfnWndProc = kivedit::WNDPROC;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIcon(instance, "MAIN_ICON");
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // The brush must exist by now, as the class keeps this handle for erasing the window.
    windowClass.hbrBackground = backgroundBrush;
    windowClass.lpszMenuName = "MAIN_MENU";
    windowClass.lpszClassName = mainClassName;
    RegisterClass(&windowClass);
}

HWND createMainWindow() {
    // mainRect holds edges, while CreateWindow wants a size: left 100 and right 740 give a width
    // of 640.
    return CreateWindow(mainClassName, "Kiv Doom Level Editor V1.0", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                        mainRect.left, mainRect.top, mainRect.right - mainRect.left, mainRect.bottom - mainRect.top,
                        nullptr, nullptr, instance, nullptr);
}

void createPens() {
    normalPen = CreatePen(PS_SOLID, 1, normalColour);
    highlightPen = CreatePen(PS_SOLID, 1, highlightColour);
    erasePen = CreatePen(PS_SOLID, 1, backgroundColour);
}

void deleteDrawingObjects() {
    for (HGDIOBJ* object : {&normalPen, &highlightPen, &erasePen, &backgroundBrush}) {
        // Handles not made yet are null and are skipped, so this also works for a start that
        // failed before createPens. Setting them to null makes a second call harmless.
        if (*object) DeleteObject(*object);
        *object = nullptr;
    }
}

// The tool windows, each owned by the main window, in this order: the
// Sector and Sidedef Editors read the game's directory as they are made.
void createToolWindows() {
    buttonBarWindow = CreateDialog(instance, "BUTTON_BAR", mainWindow, BUTTONBARMSGPROC);
    thingEditorWindow = CreateDialog(instance, "THING_EDITOR", mainWindow, THINGPROC);
    sectorEditorWindow = CreateDialog(instance, "SECTOR_EDITOR", mainWindow, SECTORPROC);
    linedefEditorWindow = CreateDialog(instance, "LINEDEF_EDITOR", mainWindow, LINEDEFPROC);
    sidedefEditorWindow = CreateDialog(instance, "SIDEDEF_EDITOR", mainWindow, SIDEDEFPROC);
}

void selectGamePalette() {
    mainDC = GetDC(mainWindow);
    gamePalette = createGamePalette();
    // Without a palette the editor still runs. mainDC is kept either way, and closeEditor restores
    // the previous palette only when gamePalette is set.
    if (!gamePalette) return;
    previousPalette = SelectPalette(mainDC, gamePalette, FALSE);
    RealizePalette(mainDC);
}

// A failed start-up leaves nothing behind: the window, the class, the brush
// and the library go, so the program (or the next test) starts clean.
int failStart(HWND owner, const char* message) {
    // The message comes first, while its owner window still exists.
    showError(owner, message);
    if (mainWindow) DestroyWindow(mainWindow);
    mainWindow = nullptr;
    UnregisterClass(mainClassName, instance);
    deleteDrawingObjects();
    FreeLibrary(customControls);
    customControls = nullptr;
    return -1;
}

}  // namespace

int startEditor(HINSTANCE programInstance, HINSTANCE previousInstance) {
    // Set before anything else, since the window class, the main window and the dialogs are all
    // created with this instance.
    instance = programInstance;
    registerEditorResources();
    customControls = LoadLibrary("BWCC.DLL");
    if (!loaded(customControls)) {
        // A failed load returns a small error number rather than a library, so it is cleared and
        // must not reach FreeLibrary.
        customControls = nullptr;
        showError(nullptr, "I was unable to load BWCC.DLL. Check to see if this file is available.");
        return -1;
    }
    locateConfiguration();
    readConfiguration();
    mainRect = fitOnScreen(mainRect);
    // Creating the window reports its size, which sets showState; the window
    // is then shown as the configuration says.
    const int16_t startState = showState;
    backgroundBrush = CreateSolidBrush(backgroundColour);
    // When an earlier instance is running, its registration of the class is relied on.
    if (!previousInstance) registerMainClass();
    mainWindow = createMainWindow();
    if (!mainWindow) return failStart(nullptr, "Unable to create the main window.");
    // Besides the tool windows, createGamePalette depends on this directory: it searches it for
    // the PLAYPAL lump.
    if (!readIwadDirectory(resolveDosPath(gameWadPath)))
        return failStart(mainWindow,
                         "I was unable to find your main DOOM.WAD file. Check the KIVEDIT.INI file to make sure you "
                         "have set the location correctly.");
    createPens();
    createToolWindows();
    ShowWindow(mainWindow, startState);
    selectGamePalette();
    return 0;
}

int runMessageLoop() {
    MSG msg{};
    while (GetMessage(&msg, nullptr, 0, 0)) {
        // IsDialogMessage has already processed a message it accepts, so that message must not be
        // translated and dispatched a second time.
        if (IsDialogMessage(thingEditorWindow, &msg) || IsDialogMessage(buttonBarWindow, &msg) ||
            IsDialogMessage(sectorEditorWindow, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // The loop ends on WM_QUIT, whose wParam is the code given to PostQuitMessage.
    return static_cast<int>(msg.wParam);
}

int closeEditor(int quitCode) {
    deleteDrawingObjects();
    writeConfiguration();
    UnregisterClass(mainClassName, instance);
    resetLevel();
    FreeLibrary(customControls);
    customControls = nullptr;
    if (gamePalette) {
        // The old palette goes back into the device context first, because a palette should not be
        // deleted while it is selected.
        SelectPalette(mainDC, previousPalette, FALSE);
        DeleteObject(gamePalette);
        gamePalette = previousPalette = nullptr;
    }
    ReleaseDC(mainWindow, mainDC);
    mainDC = nullptr;
    return quitCode;
}

int editorMain(HINSTANCE programInstance, HINSTANCE previousInstance, LPSTR, int) {
    if (startEditor(programInstance, previousInstance) != 0) return -1;
    return closeEditor(runMessageLoop());
}
