// The editing modes driven through the running editor's main window: a level
// opened from a small file, a view at scale 1 with map (0, 0) at pixel
// (300, 200), the property editors replaced by windows that count the
// UM_REFRESH messages they get, and the main window's surface read back.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "editor/level/level.h"
#include "editor/resources/resource_ids.h"
#include "editor/settings/editor_messages.h"
#include "editor/settings/shell_state.h"
#include "editor/state/view_state.h"
#include "tests/editor/shell/editor_fixture.h"
#include "tests/support/wad_builder.h"

class ModeTest : public EditorTest {
protected:
    void SetUp() override;

    // The level `records`, opened from a file as the Open command does (the
    // first record of each kind current), the test's view, the mode, and a
    // full paint.
    void startWith(const LevelRecords& records, int16_t mode);
    // A full paint of the main window now (as the loop would do next).
    void repaint();

    // Sends a mouse message at pixel (x, y), with the button state it carries.
    void mouse(UINT message, int x, int y);
    // The map point at pixel (x, y), and the pixel of a map point, in this view.
    static Point16 mapAt(int x, int y) { return {static_cast<int16_t>(x - 300), static_cast<int16_t>(200 - y)}; }
    static int pixelX(int mapX) { return mapX + 300; }
    static int pixelY(int mapY) { return 200 - mapY; }
    // UM_ADD or UM_DELETE, as the Zoom/Pan window's "+" and minus send them.
    void plus();
    void minus();

    COLORREF pixel(int x, int y) const;
    // Whether anything asked for a repaint of the main window.
    bool repaintPending() const;
    // Whether the main window's surface holds exactly what a full paint of
    // the level and the editing state draws now.
    ::testing::AssertionResult surfaceMatchesPaint() const;

    // UM_REFRESH messages each property editor got since startWith.
    int thingRefreshes() const;
    int sectorRefreshes() const;
    int linedefRefreshes() const;
};

// The fields of a record, to compare and print.
inline auto fieldsOf(const Thing& t) { return std::tuple(t.x, t.y, t.angle, t.type, t.flags); }
inline auto fieldsOf(const Linedef& l) {
    return std::tuple(l.startVertex, l.endVertex, l.flags, l.special, l.tag, l.rightSidedef, l.leftSidedef);
}

// Every index the modes follow lies inside its array or is -1, and every
// linedef's and sidedef's references do. Empty when all is well, else what
// is wrong.
std::string indexFaults();
