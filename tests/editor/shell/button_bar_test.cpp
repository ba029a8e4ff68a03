#include "editor/view/button_bar.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/view/map_draw.h"
#include "tests/editor/shell/mode_fixture.h"

namespace {

class ButtonBarTest : public ModeTest {
protected:
    // What a click on control `id` of the Zoom/Pan window sends.
    void press(int id, UINT notification = BN_CLICKED) {
        SendMessage(buttonBarWindow, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(notification)),
                    reinterpret_cast<LPARAM>(GetDlgItem(buttonBarWindow, id)));
    }
    void view(int16_t scale, int16_t x, int16_t y) {
        viewScale = scale;
        viewOffsetX = x;
        viewOffsetY = y;
        ValidateRect(mainWindow, nullptr);
    }
};

struct ViewCase {
    const char* what;
    int id;
    int16_t scale, x, y;  // before
    int16_t scaleAfter, xAfter, yAfter;
    bool repaints;
};

// Each arrow pans by 20 pixels at the present scale; zoom keeps the map
// point under pixel (400, 300) in place; at a limit nothing happens and
// nothing is repainted. Ids 208 to 211, Enter and Escape do nothing.
TEST_F(ButtonBarTest, PanAndZoom) {
    const ViewCase cases[] = {
        {"up", 202, 8, 0, 0, 8, 0, -160, true},
        {"down", 203, 8, 0, 0, 8, 0, 160, true},
        {"left", 204, 3, 0, 0, 3, 60, 0, true},
        {"right", 205, 3, 0, 0, 3, -60, 0, true},
        {"zoom in", 206, 8, 3200, -2400, 7, 2800, -2100, true},
        {"zoom out", 207, 7, 2800, -2100, 8, 3200, -2400, true},
        {"zoom in at 1", 206, 1, 5, 5, 1, 5, 5, false},
        {"zoom out at 20", 207, 20, 5, 5, 20, 5, 5, false},
        {"pans wrap in 16 bits", 205, 20, -32700, 0, 20, 32436, 0, true},
        {"208", 208, 8, 1, 2, 8, 1, 2, false},
        {"211", 211, 8, 1, 2, 8, 1, 2, false},
        {"Enter", IDOK, 8, 1, 2, 8, 1, 2, false},
        {"Escape", IDCANCEL, 8, 1, 2, 8, 1, 2, false},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.what);
        view(c.scale, c.x, c.y);
        press(c.id);
        EXPECT_EQ(viewScale, c.scaleAfter);
        EXPECT_EQ(viewOffsetX, c.xAfter);
        EXPECT_EQ(viewOffsetY, c.yAfter);
        EXPECT_EQ(repaintPending(), c.repaints);
    }
    view(7, 2800, -2100);
    EXPECT_EQ(mapToPixel(0, 0), (Point16{400, 300}));
    EXPECT_TRUE(IsWindowVisible(buttonBarWindow)) << "the keyboard cannot close the window";
}

// The grid box is read on every notification, as an unsigned number: what
// it holds when it holds no number is 0, and a number above 32767 is kept
// as 32767. The Snap box is read on every command from it.
TEST_F(ButtonBarTest, GridControls) {
    struct Case {
        const char* text;
        int16_t size;
    };
    for (const Case c : {Case{"", 0}, Case{"4", 4}, Case{"48", 48}, Case{"  16", 16}, Case{"abc", 0}, Case{"-5", 0},
                         Case{"12a", 0}, Case{"32767", 32767}, Case{"40000", 32767}, Case{"9999999999", 32767}}) {
        SCOPED_TRACE(c.text);
        SetDlgItemText(buttonBarWindow, 251, c.text);
        EXPECT_EQ(gridSize, c.size);
    }
    gridSize = 5;
    press(251, EN_KILLFOCUS);
    EXPECT_EQ(gridSize, 32767) << "a focus change reads the box too";

    CheckDlgButton(buttonBarWindow, 250, BST_UNCHECKED);
    press(250);
    EXPECT_EQ(gridSnap, 0);
    CheckDlgButton(buttonBarWindow, 250, BST_CHECKED);
    press(250);
    EXPECT_EQ(gridSnap, 1);
}

// "+" and minus reach the active mode through the main window.
TEST_F(ButtonBarTest, PlusAndMinusGoToTheActiveMode) {
    LevelRecords r;
    r.vertexes = {{0, 0}, {100, 0}};
    r.linedefs = {{0, 1, 1, 0, 0, -1, -1}};
    r.things = {{0, 0, 0, 1, 7}};
    startWith(r, linedefMode);
    press(212);
    EXPECT_TRUE(drawingLines);
    mouse(WM_RBUTTONDOWN, 0, 0);
    press(213);
    EXPECT_EQ(level.linedefs->count(), 0);
    command(cmThingMode);
    press(213);
    EXPECT_EQ(level.things->count(), 0);
}

// The snapping rule: toward zero, to a multiple of the spacing; no snapping
// while it is off or the spacing is 0 or below.
TEST(GridSnapTest, SnapsTowardZero) {
    struct Case {
        int16_t snap, size, c, snapped;
    };
    const Case cases[] = {
        {1, 32, 45, 32},        {1, 32, -45, -32}, {1, 32, 31, 0}, {1, 32, -31, 0}, {1, 32, 64, 64},
        {32, 8, 13, 8},         {0, 32, 45, 45},   {1, 0, 45, 45}, {1, -5, 45, 45}, {1, 32767, -32768, -32767},
        {1, 1, -32768, -32768},
    };
    for (const Case& c : cases) {
        gridSnap = c.snap;
        gridSize = c.size;
        EXPECT_EQ(snapToGrid(c.c), c.snapped) << c.snap << " " << c.size << " " << c.c;
    }
    resetGrid();
}

// With a grid size of 0 or below in the configuration, the box shows it and
// reads it back as 0 (the number is read unsigned): nothing divides by it.
class ConfiguredGridTest : public EditorTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ConfiguredGridTest, SizeWithoutAUsableValue) {
    writeIni(std::string("[CONFIG]\nGridSize=") + GetParam() + "\n");
    start();
    EXPECT_EQ(itemText(buttonBarWindow, 251), GetParam());
    EXPECT_EQ(gridSize, 0);
    EXPECT_EQ(snapToGrid(45), 45);
}

INSTANTIATE_TEST_SUITE_P(ZeroAndNegative, ConfiguredGridTest, ::testing::Values("0", "-5"));

}  // namespace
