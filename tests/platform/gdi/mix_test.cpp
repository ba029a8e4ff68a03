// The sixteen binary mixes, and the drawing objects a context holds.
#include <gtest/gtest.h>

#include <functional>

#include "tests/platform/gdi/canvas.h"

namespace {

struct MixCase {
    int mix;
    // Works on whole 32-bit values, so a complement also sets the top byte, which the comparison
    // has to mask off.
    std::function<uint32_t(uint32_t, uint32_t)> expected;  // of pen and pixel
};

TEST(Mixes, EachMixCombinesPenAndPixelBitByBit) {
    const MixCase cases[] = {
        {R2_BLACK, [](uint32_t, uint32_t) { return 0u; }},
        {R2_NOTMERGEPEN, [](uint32_t p, uint32_t d) { return ~(p | d); }},
        {R2_MASKNOTPEN, [](uint32_t p, uint32_t d) { return d & ~p; }},
        {R2_NOTCOPYPEN, [](uint32_t p, uint32_t) { return ~p; }},
        {R2_MASKPENNOT, [](uint32_t p, uint32_t d) { return p & ~d; }},
        {R2_NOT, [](uint32_t, uint32_t d) { return ~d; }},
        {R2_XORPEN, [](uint32_t p, uint32_t d) { return p ^ d; }},
        {R2_NOTMASKPEN, [](uint32_t p, uint32_t d) { return ~(p & d); }},
        {R2_MASKPEN, [](uint32_t p, uint32_t d) { return p & d; }},
        {R2_NOTXORPEN, [](uint32_t p, uint32_t d) { return ~(p ^ d); }},
        {R2_NOP, [](uint32_t, uint32_t d) { return d; }},
        {R2_MERGENOTPEN, [](uint32_t p, uint32_t d) { return d | ~p; }},
        {R2_COPYPEN, [](uint32_t p, uint32_t) { return p; }},
        {R2_MERGEPENNOT, [](uint32_t p, uint32_t d) { return p | ~d; }},
        {R2_MERGEPEN, [](uint32_t p, uint32_t d) { return p | d; }},
        {R2_WHITE, [](uint32_t, uint32_t) { return ~0u; }},
    };
    // The red bytes alone tell all sixteen mixes apart: bits 7 to 4 of 0x5A and 0x36 pair up as
    // 0/0, 1/0, 0/1 and 1/1, the four inputs a bitwise mix can meet.
    const COLORREF pen = RGB(0x5A, 0xC3, 0x0F), pixel = RGB(0x36, 0x99, 0xF0);
    for (const MixCase& c : cases) {
        SCOPED_TRACE(c.mix);
        Canvas canvas(2, 1, pixel);
        HPEN p = CreatePen(PS_SOLID, 1, pen);
        HGDIOBJ old = SelectObject(canvas.dc, p);
        SetROP2(canvas.dc, c.mix);
        EXPECT_EQ(GetROP2(canvas.dc), c.mix);
        MoveTo(canvas.dc, 0, 0);
        LineTo(canvas.dc, 1, 0);
        EXPECT_EQ(canvas.at(0, 0), c.expected(pen, pixel) & 0xFFFFFF);
        // The line ends here and leaves its last point out, so the pixel keeps its fill under
        // every mix.
        EXPECT_EQ(canvas.at(1, 0), pixel);
        // The pen has to leave the context first, since deleting a selected object is refused.
        SelectObject(canvas.dc, old);
        EXPECT_TRUE(DeleteObject(p));
    }
}

TEST(Mixes, AnUnknownMixChangesNothing) {
    Canvas canvas(1, 1);
    SetROP2(canvas.dc, R2_NOT);
    // The mixes run from 1 to 16, so 0 and 17 are the nearest values outside, and a result of 0
    // cannot be mistaken for a previous mix.
    EXPECT_EQ(SetROP2(canvas.dc, 0), 0);
    EXPECT_EQ(SetROP2(canvas.dc, 17), 0);
    EXPECT_EQ(GetROP2(canvas.dc), R2_NOT);
}

TEST(Objects, SelectReturnsWhatItReplacedAndDeleteWaitsForRelease) {
    // Counted before the canvas exists, so its context is the one extra object at the end.
    const int live = gdiLiveObjectCount();
    Canvas canvas(3, 1, RGB(0, 0, 160));
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HPEN yellow = CreatePen(PS_SOLID, 0, RGB(255, 255, 95));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 160));
    ASSERT_TRUE(red && yellow && blue);

    EXPECT_EQ(SelectObject(canvas.dc, red), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(canvas.dc, yellow), red);
    // Pen and brush are held separately: selecting the brush hands back the old brush and leaves
    // the yellow pen in place.
    EXPECT_EQ(SelectObject(canvas.dc, blue), GetStockObject(WHITE_BRUSH));
    EXPECT_FALSE(DeleteObject(yellow)) << "still selected";
    // The refused deletion must leave the pen usable, and this line still draws in its colour.
    MoveTo(canvas.dc, 0, 0);
    LineTo(canvas.dc, 2, 0);
    EXPECT_EQ(canvas.at(1, 0), RGB(255, 255, 95));

    // Putting the stock objects back releases yellow and blue; red was released when yellow
    // replaced it.
    EXPECT_EQ(SelectObject(canvas.dc, GetStockObject(BLACK_PEN)), yellow);
    EXPECT_EQ(SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH)), blue);
    for (HGDIOBJ o : {red, yellow, blue}) EXPECT_TRUE(DeleteObject(o));
    EXPECT_FALSE(DeleteObject(red)) << "already deleted";
    EXPECT_EQ(SelectObject(canvas.dc, red), nullptr) << "a deleted handle is refused";
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN))) << "stock objects stay";
    // Getting the black pen back shows two things: the refused selection did not displace it, and
    // deleting it had no effect.
    EXPECT_EQ(SelectObject(canvas.dc, GetStockObject(BLACK_PEN)), GetStockObject(BLACK_PEN));
    EXPECT_EQ(gdiLiveObjectCount(), live + 1) << "only the canvas's context is left";
}

TEST(Objects, PensTheLayerCannotDrawAreNotMade) {
    EXPECT_EQ(CreatePen(PS_SOLID, 2, 0), nullptr);
    EXPECT_EQ(CreatePen(1, 1, 0), nullptr) << "dashed";
    EXPECT_EQ(GetStockObject(9), nullptr);
}

TEST(Objects, TheNullPenDrawsNothingButMoves) {
    Canvas canvas(4, 1);
    SelectObject(canvas.dc, GetStockObject(NULL_PEN));
    MoveTo(canvas.dc, 0, 0);
    LineTo(canvas.dc, 3, 0);
    EXPECT_EQ(canvas.picture(), "....\n");
    EXPECT_TRUE(canvas.changes.empty());
    // The previous position comes back packed, x in the low word and y in the high, so (3, 0)
    // proves the undrawn line still moved it.
    EXPECT_EQ(MoveTo(canvas.dc, 0, 0), MAKELONG(3, 0));
}

}  // namespace
