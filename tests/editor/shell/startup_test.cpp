/*
 * Runs the editor from start-up to exit and checks what it reads from the configuration file,
 * which windows and palette it makes, and what it writes back. A test first prepares the game WAD
 * and the INI file, because both are read during start-up, then calls start() and looks at the
 * windows and the shared shell variables. Tests of the exit go on with runUntilQuit and read the
 * keys from the file. The two failure tests call editorMain directly and expect -1 and one message
 * box. Where a test needs a second run, it calls TearDown and SetUp itself, and the INI file
 * carries over between the runs.
 */
#include "editor/shell/startup.h"

#include <filesystem>

#include "editor/level/level.h"
#include "editor/resources/resource_ids.h"
#include "editor/settings/shell_state.h"
#include "editor/view/button_bar.h"
#include "editor/view/map_draw.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/user/bwcc.h"
#include "tests/editor/shell/editor_fixture.h"

namespace {

using StartupTest = EditorTest;

// Gives screen coordinates; right and bottom lie just outside the window, so right - left is the
// width.
RECT windowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

TEST_F(StartupTest, DefaultsWithoutConfigurationFile) {
    start();
    EXPECT_EQ(gameWadPath, "C:\\DOOM\\DOOM2.WAD");
    EXPECT_EQ(windowText(mainWindow), "Kiv Doom Level Editor V1.0");
    const RECT rect = windowRect(mainWindow);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right - rect.left, 640);
    EXPECT_EQ(rect.bottom - rect.top, 480);
    EXPECT_TRUE(IsWindowVisible(mainWindow));
    EXPECT_FALSE(IsIconic(mainWindow) || IsZoomed(mainWindow));
    EXPECT_EQ(gridSnap, 32);
    EXPECT_EQ(gridSize, 32);
    EXPECT_EQ(editMode, thingMode);
    EXPECT_EQ(GetMenuState(GetMenu(mainWindow), cmThingMode, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    // The game's directory stands in the level until the first New or Open.
    EXPECT_EQ(level.directory.size(), 4u);
    // No level is loaded yet, even though the directory already has entries.
    EXPECT_EQ(level.lumpTotal(), 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(StartupTest, ToolWindowsVisibleAsTheirTemplatesSay) {
    start();
    // Without stored positions the windows stand around the main window.
    struct Case {
        const char* name;
        HWND window;
        bool visible;
        int x, y;
    };
    // The positions follow from the 640 x 480 main window: the bar stands 8 pixels to its right
    // (648), and the Linedef and Sidedef Editors stand 28 below it (508). The Thing and Sector
    // Editors share the place at 744, and only the first of them starts visible.
    for (const Case& c :
         {Case{"Zoom/Pan", buttonBarWindow, true, 648, 0}, Case{"Thing Editor", thingEditorWindow, true, 744, 0},
          Case{"Sector Editor", sectorEditorWindow, false, 744, 0},
          Case{"Linedef Editor", linedefEditorWindow, false, 0, 508},
          Case{"Sidedef Editor", sidedefEditorWindow, false, 392, 508}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(IsWindow(c.window));
        EXPECT_EQ(windowText(c.window), c.name);
        EXPECT_EQ(GetParent(c.window), mainWindow) << "owned by the main window";
        // IsWindowVisible returns a BOOL, so it is turned into a bool before the comparison.
        EXPECT_EQ(bool(IsWindowVisible(c.window)), c.visible);
        const RECT rect = windowRect(c.window);
        EXPECT_EQ(rect.left, c.x);
        EXPECT_EQ(rect.top, c.y);
    }
    // No two windows shown together overlap, nor do they cover the map.
    const RECT main = windowRect(mainWindow);
    const RECT bar = windowRect(buttonBarWindow);
    const RECT things = windowRect(thingEditorWindow);
    const RECT lines = windowRect(linedefEditorWindow);
    const RECT sides = windowRect(sidedefEditorWindow);
    // Equal edges are allowed, because right and bottom are exclusive: windows that touch do not
    // overlap. The Sector Editor is left out, as it shares the Thing Editor's place.
    EXPECT_GE(bar.left, main.right);
    EXPECT_GE(things.left, bar.right);
    EXPECT_GE(lines.top, main.bottom);
    EXPECT_GE(sides.left, lines.right);
}

// The expected colours differ by channel, so swapped channels or shifted entries would show: entry
// 100 must be red 100, green 155, blue 50.
TEST_F(StartupTest, GamePaletteFromPlaypal) {
    start();
    ASSERT_NE(gamePalette, nullptr);
    PALETTEENTRY entries[256] = {};
    ASSERT_EQ(GetPaletteEntries(gamePalette, 0, 256, entries), 256u);
    for (int i : {0, 1, 100, 255}) {
        EXPECT_EQ(entries[i].peRed, i);
        EXPECT_EQ(entries[i].peGreen, 255 - i);
        EXPECT_EQ(entries[i].peBlue, i / 2);
    }
}

TEST_F(StartupTest, NoPaletteWithoutPlaypal) {
    // Replaces the fixture's game file before start-up reads it; this one holds nothing but a
    // level marker.
    WadBuilder().magic("IWAD").marker("MAP01").writeTo(gameWadFile());
    start();
    EXPECT_EQ(gamePalette, nullptr);
    EXPECT_TRUE(messages.empty()) << "a missing palette is not reported";
}

TEST_F(StartupTest, MissingGameWadIsReportedAndUndone) {
    std::filesystem::remove(gameWadFile());
    const int objectsBefore = gdiLiveObjectCount();
    // Called directly, since start-up is expected to fail and return its code.
    EXPECT_EQ(editorMain(programInstance(), nullptr, nullptr, SW_SHOWNORMAL), -1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              "I was unable to find your main DOOM.WAD file. Check the KIVEDIT.INI file to make sure you have set "
              "the location correctly.");
    EXPECT_EQ(messageBoxes[0].caption, "Error");
    EXPECT_EQ(messageBoxes[0].type, MB_OK | MB_ICONEXCLAMATION);
    // The main window exists when the error is shown, so the checks below prove that it and the
    // GDI objects made so far are released again.
    EXPECT_NE(messageBoxes[0].owner, nullptr) << "owned by the main window";
    EXPECT_FALSE(IsWindow(mainWindow));
    EXPECT_EQ(gdiLiveObjectCount(), objectsBefore);
}

TEST_F(StartupTest, MissingCustomControlsAreReported) {
    // An entry point that returns FALSE makes loading the library fail, as if the file were
    // missing.
    registerBuiltinLibrary(
        "BWCC.DLL", [](HINSTANCE) { return FALSE; }, nullptr);
    EXPECT_EQ(editorMain(programInstance(), nullptr, nullptr, SW_SHOWNORMAL), -1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "I was unable to load BWCC.DLL. Check to see if this file is available.");
    // Unlike the missing game file, this error is shown without an owner window.
    EXPECT_EQ(messageBoxes[0].owner, nullptr);
    // Puts the working library back, because the registration is not tied to this test and later
    // starts need it.
    registerBwccLibrary();
}

// The game directory is used as written, a trailing backslash included.
TEST_F(StartupTest, GameDirectoryFromConfiguration) {
    // Drive D: is the directory D under the test's home. The names on disk are in lower case and
    // the configured path is in upper case, so the lookup must ignore case.
    std::filesystem::create_directories(home.path() + "/D/games/doom2");
    std::filesystem::copy_file(gameWadFile(), home.path() + "/D/games/doom2/doom2.wad");
    // With the file gone from its default place, only the configured directory can supply the
    // palette checked below.
    std::filesystem::remove(gameWadFile());
    writeIni("[CONFIG]\r\nDoomDirectory=D:\\GAMES\\DOOM2\\\r\n");
    start();
    EXPECT_EQ(gameWadPath, "D:\\GAMES\\DOOM2\\\\DOOM2.WAD");
    EXPECT_NE(gamePalette, nullptr);
}

TEST_F(StartupTest, ExitAndCloseEndWithCodeZeroAndWriteTheKeys) {
    struct Case {
        const char* how;
        UINT message;
        WPARAM wParam;
    };
    // Three ways to end the program: the menu command, the close message and the system menu's
    // close command. All must return 0 and write the same keys.
    for (const Case& c : {Case{"Exit", WM_COMMAND, cmExit}, Case{"close box", WM_CLOSE, 0},
                          Case{"system menu", WM_SYSCOMMAND, SC_CLOSE}}) {
        SCOPED_TRACE(c.how);
        // The file outlives TearDown and SetUp, so it is removed to make sure the keys below come
        // from this run.
        std::filesystem::remove(iniFile());
        start();
        // Both values differ from the default of 32, so the keys can only match if the current
        // settings are written.
        gridSize = 16;
        gridSnap = 0;
        EXPECT_EQ(runUntilQuit(c.message, c.wParam), 0);
        EXPECT_EQ(iniKey("GridSnap"), 0);
        EXPECT_EQ(iniKey("GridSize"), 16);
        EXPECT_EQ(iniKey("ShowState"), 1);
        EXPECT_EQ(iniKey("MainX"), 0);
        EXPECT_EQ(iniKey("MainY"), 0);
        EXPECT_EQ(iniKey("MainRight"), 640);
        EXPECT_EQ(iniKey("MainBottom"), 480);
        EXPECT_EQ(iniKey("ThingX"), 744) << "each tool window writes its position";
        EXPECT_EQ(iniKey("SideDefY"), 508);
        EXPECT_EQ(iniKey("DoomDirectory"), -1) << "never written";
        // The framework runs these only once per test, so each case rebuilds the fixture by hand.
        // The last SetUp leaves a fixture for the framework's own TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(StartupTest, ExitReleasesWhatStartUpMade) {
    // Counted before start-up, so that anything made by it and still alive after the exit raises
    // the second count.
    const int objectsBefore = gdiLiveObjectCount();
    start();
    EXPECT_EQ(runUntilQuit(WM_COMMAND, cmExit), 0);
    EXPECT_EQ(gdiLiveObjectCount(), objectsBefore);
    EXPECT_FALSE(IsWindow(mainWindow));
}

TEST_F(StartupTest, HandWrittenSectionsSurvive) {
    // The comment, the blank line and the uneven spaces around 9 are deliberate: a writer that
    // parsed and rebuilt these sections would change them.
    const std::string things =
        "[THINGS]\r\n; my monsters\r\n3004,Zombieman\r\n  9 , Shotgun guy\r\n\r\n[LINETYPES]\r\n1,Door\r\n";
    writeIni(things + "[CONFIG]\r\nGridSize=8\r\nDoomDirectory=C:\\DOOM\r\n");
    start();
    EXPECT_EQ(gridSize, 8);
    EXPECT_EQ(runUntilQuit(WM_COMMAND, cmExit), 0);
    const std::string after = readIni();
    // Compares the start of the file byte by byte, so the sections must also stay in front of
    // [CONFIG].
    EXPECT_EQ(after.substr(0, things.size()), things);
    EXPECT_NE(after.find("DoomDirectory=C:\\DOOM\r\n"), std::string::npos);
    EXPECT_EQ(iniKey("GridSize"), 8);
}

// The keys describe the normal window even when the program ends minimized
// or maximized, and the next start shows it the same way.
TEST_F(StartupTest, ShowStateAfterMinimizeAndMaximize) {
    // The stored state is 2 for minimized and 3 for maximized; 1 is the normal window.
    struct Case {
        int show;
        int16_t state;
    };
    for (const Case& c : {Case{SW_MINIMIZE, 2}, Case{SW_MAXIMIZE, 3}}) {
        SCOPED_TRACE(c.state);
        writeIni("[CONFIG]\r\nMainX=20\r\nMainY=30\r\nMainRight=520\r\nMainBottom=430\r\n");
        start();
        ShowWindow(mainWindow, c.show);
        EXPECT_EQ(showState, c.state);
        // Sent straight to the window with an invented position, to show that a move outside the
        // normal state is not recorded.
        SendMessage(mainWindow, WM_MOVE, 0, MAKELPARAM(200, 200));
        EXPECT_EQ(mainRect.left, 20) << "a move now leaves the normal rectangle";
        EXPECT_EQ(runUntilQuit(WM_CLOSE, 0), 0);
        EXPECT_EQ(iniKey("ShowState"), c.state);
        EXPECT_EQ(iniKey("MainX"), 20);
        EXPECT_EQ(iniKey("MainY"), 30);
        EXPECT_EQ(iniKey("MainRight"), 520);
        EXPECT_EQ(iniKey("MainBottom"), 430);
        TearDown();
        SetUp();
    }
}

TEST_F(StartupTest, RestoringRecordsTheNormalState) {
    writeIni("[CONFIG]\r\nMainX=20\r\nMainY=30\r\nMainRight=520\r\nMainBottom=430\r\n");
    start();
    // One start serves both rounds, because each ends with the window restored to normal.
    for (int show : {SW_MINIMIZE, SW_MAXIMIZE}) {
        SCOPED_TRACE(show);
        ShowWindow(mainWindow, show);
        ShowWindow(mainWindow, SW_RESTORE);
        EXPECT_EQ(showState, 1);
        EXPECT_EQ(mainRect.left, 20);
        EXPECT_EQ(mainRect.bottom, 430);
    }
}

TEST_F(StartupTest, StartsAsTheConfigurationSays) {
    // GridSnap=0 must be taken as a stored value and not as a missing key, which would give 32.
    writeIni("[CONFIG]\r\nShowState=2\r\nThingX=300\r\nThingY=-5\r\nGridSnap=0\r\n");
    start();
    EXPECT_TRUE(IsIconic(mainWindow));
    EXPECT_EQ(showState, 2);
    EXPECT_EQ(gridSnap, 0);
    const RECT rect = windowRect(thingEditorWindow);
    // The tool window takes its stored place as it is, even with its top edge 5 pixels above the
    // screen.
    EXPECT_EQ(rect.left, 300);
    EXPECT_EQ(rect.top, -5);
}

TEST_F(StartupTest, ToolWindowPositionsAreKept) {
    start();
    MoveWindow(buttonBarWindow, 700, 40, 100, 200, FALSE);
    EXPECT_EQ(runUntilQuit(WM_COMMAND, cmExit), 0);
    EXPECT_EQ(iniKey("ButtonBarX"), 700);
    EXPECT_EQ(iniKey("ButtonBarY"), 40);
    TearDown();
    SetUp();
    // The second start finds the position the first one wrote; without it the bar would stand at
    // 648.
    start();
    EXPECT_EQ(windowRect(buttonBarWindow).left, 700);
}

// A rectangle the screen cannot show (empty, inverted, wrapped past 32767,
// far off the screen, larger than it) is brought onto the screen within its
// size; the keys written at exit are then the window's real rectangle.
TEST_F(StartupTest, AJunkRectangleGivesAVisibleUsableWindow) {
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // The screen must have room for the smallest window size checked below.
    ASSERT_GT(screenWidth, 200);
    ASSERT_GT(screenHeight, 200);
    // Coordinates are 16-bit: 40000 becomes 40000 - 65536 = -25536, which puts the right edge left
    // of MainX. The last two rectangles have a normal 640 x 480 size and are wrong only in their
    // place.
    const char* const junk[] = {
        "MainX=500\r\nMainY=300\r\nMainRight=100\r\nMainBottom=50",       // inverted
        "MainX=10\r\nMainY=10\r\nMainRight=10\r\nMainBottom=10",          // empty
        "MainX=0\r\nMainY=0\r\nMainRight=40000\r\nMainBottom=40000",      // wraps negative
        "MainX=0\r\nMainY=0\r\nMainRight=32767\r\nMainBottom=32767",      // 6.7 GB of window image
        "MainX=9000\r\nMainY=9000\r\nMainRight=9640\r\nMainBottom=9480",  // off the screen
        "MainX=-3000\r\nMainY=-900\r\nMainRight=-2360\r\nMainBottom=-420",
    };
    for (const char* keys : junk) {
        SCOPED_TRACE(keys);
        writeIni(std::string("[CONFIG]\r\n") + keys + "\r\n");
        start();
        const RECT rect = windowRect(mainWindow);
        EXPECT_GE(rect.left, 0);
        EXPECT_GE(rect.top, 0);
        EXPECT_LE(rect.right, screenWidth);
        EXPECT_LE(rect.bottom, screenHeight);
        EXPECT_GE(rect.right - rect.left, 100);
        EXPECT_GE(rect.bottom - rect.top, 100);
        EXPECT_EQ(runUntilQuit(WM_COMMAND, cmExit), 0);
        // The keys must hold the corrected rectangle and not the junk that was read, so the next
        // start gets usable values.
        EXPECT_EQ(iniKey("MainX"), rect.left);
        EXPECT_EQ(iniKey("MainY"), rect.top);
        EXPECT_EQ(iniKey("MainRight"), rect.right);
        EXPECT_EQ(iniKey("MainBottom"), rect.bottom);
        TearDown();
        SetUp();
    }
}

}  // namespace
