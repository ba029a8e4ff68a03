// Bitmaps, palettes and block transfers.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/platform/gdi/canvas.h"

namespace {

// A palette block as the editor builds it: version, count, then 256
// entries of red, green, blue and a zero flags byte.
std::vector<uint8_t> paletteBlock() {
    std::vector<uint8_t> block(1032, 0);
    block[0] = 0x00, block[1] = 0x03, block[2] = 0x00, block[3] = 0x01;
    for (size_t i = 0; i < 256; ++i) {
        block[4 + 4 * i] = static_cast<uint8_t>(i);
        block[5 + 4 * i] = static_cast<uint8_t>(255 - i);
        block[6 + 4 * i] = static_cast<uint8_t>(i * 37);
    }
    return block;
}

COLORREF entryColour(int i) { return RGB(static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 37)); }

std::vector<uint8_t> flatBytes() {
    std::vector<uint8_t> flat(4096);
    for (size_t i = 0; i < 4096; ++i) flat[i] = static_cast<uint8_t>(i * 7 + i / 64);
    return flat;
}

// The flat preview: a memory context and a bitmap compatible with the main
// window's context, the game palette selected and realized in both, the
// flat's bytes as the bitmap's bits, copied into another window at (3, 3).
TEST(Bitmaps, AFlatShowsInItsPaletteColours) {
    const int live = gdiLiveObjectCount();
    Canvas main(100, 80, RGB(0, 0, 160)), frame(72, 72, RGB(128, 128, 128));
    const std::vector<uint8_t> block = paletteBlock();
    HPALETTE game = CreatePalette(reinterpret_cast<const LOGPALETTE*>(block.data()));
    ASSERT_NE(game, nullptr);
    HPALETTE previous = SelectPalette(main.dc, game, FALSE);
    EXPECT_EQ(previous, GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(RealizePalette(main.dc), 256u);

    HDC memory = CreateCompatibleDC(main.dc);
    HBITMAP bitmap = CreateCompatibleBitmap(main.dc, 64, 64);
    ASSERT_TRUE(memory && bitmap);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    SelectPalette(memory, game, FALSE);
    RealizePalette(memory);
    const std::vector<uint8_t> flat = flatBytes();
    EXPECT_EQ(SetBitmapBits(bitmap, 4096, flat.data()), 4096);
    EXPECT_TRUE(BitBlt(frame.dc, 3, 3, 64, 64, memory, 0, 0, SRCCOPY));

    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            ASSERT_EQ(frame.at(3 + x, 3 + y), entryColour(flat[static_cast<size_t>(y * 64 + x)])) << x << "," << y;
            ASSERT_EQ(GetPixel(memory, x, y), entryColour(flat[static_cast<size_t>(y * 64 + x)]));
        }
    EXPECT_EQ(frame.at(2, 2), RGB(128, 128, 128));
    EXPECT_EQ(frame.at(67, 67), RGB(128, 128, 128));

    SelectObject(memory, oldBitmap);
    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(game)) << "still selected into the main window's context";
    EXPECT_EQ(SelectPalette(main.dc, previous, FALSE), game);
    EXPECT_TRUE(DeleteObject(game));
    EXPECT_EQ(gdiLiveObjectCount(), live + 2) << "the two windows' contexts";
}

// Without a palette of its own a memory context has the display's twenty
// fixed colours; an index past them shows as the first.
TEST(Bitmaps, WithoutAPaletteIndexesShowTheFixedColours) {
    Canvas window(3, 1);
    HDC memory = CreateCompatibleDC(nullptr);
    const uint8_t bits[] = {13, 19, 200, 0};  // three pixels, padded to an even row
    HBITMAP bitmap = CreateBitmap(3, 1, 1, 8, bits);
    BITMAP description{};
    GetObject(bitmap, sizeof description, &description);
    EXPECT_EQ(description.bmWidthBytes, 4);
    SelectObject(memory, bitmap);
    BitBlt(window.dc, 0, 0, 3, 1, memory, 0, 0, SRCCOPY);
    EXPECT_EQ(window.at(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(window.at(1, 0), RGB(255, 255, 255));
    EXPECT_EQ(window.at(2, 0), RGB(0, 0, 0));
    DeleteDC(memory);
    DeleteObject(bitmap);
}

// Colours going into an 8-bit bitmap take the nearest palette entry; bits
// come back with rows padded to an even width.
TEST(Bitmaps, ColoursIntoAnIndexedBitmapTakeTheNearestEntry) {
    Canvas window(3, 2);
    SetPixel(window.dc, 0, 0, RGB(250, 5, 5));
    SetPixel(window.dc, 1, 0, RGB(0, 0, 120));
    SetPixel(window.dc, 2, 1, RGB(250, 250, 250));
    HDC memory = CreateCompatibleDC(window.dc);
    HBITMAP bitmap = CreateCompatibleBitmap(window.dc, 3, 2);
    SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, 3, 2, window.dc, 0, 0, SRCCOPY);
    uint8_t bits[8];
    EXPECT_EQ(GetBitmapBits(bitmap, sizeof bits, bits), 8);
    const uint8_t expected[] = {13, 4, 0, 0, 0, 0, 19, 0};
    EXPECT_EQ(std::memcmp(bits, expected, 3), 0);
    EXPECT_EQ(std::memcmp(bits + 4, expected + 4, 3), 0);
    EXPECT_EQ(GetNearestPaletteIndex(GetStockObject(DEFAULT_PALETTE), RGB(250, 5, 5)), 13u);
    DeleteDC(memory);
    DeleteObject(bitmap);
}

TEST(Bitmaps, ABitmapHasOneMemoryContextAtATime) {
    HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, nullptr);
    EXPECT_NE(SelectObject(a, bitmap), nullptr);
    EXPECT_EQ(SelectObject(b, bitmap), nullptr);
    EXPECT_FALSE(DeleteObject(bitmap));
    Canvas window(1, 1);
    EXPECT_EQ(SelectObject(window.dc, bitmap), nullptr) << "a window's context draws on its window";
    DeleteDC(a);
    EXPECT_NE(SelectObject(b, bitmap), nullptr);
    DeleteDC(b);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_EQ(CreateBitmap(0, 4, 1, 8, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(4, 4, 1, 16, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(100000, 100000, 1, 32, nullptr), nullptr);
}

struct RopCase {
    DWORD rop;
    COLORREF expected;
};

TEST(Blits, OperationsCombineSourceAndDestination) {
    const COLORREF s = RGB(0x5A, 0xC3, 0x0F), d = RGB(0x36, 0x99, 0xF0);
    const RopCase cases[] = {
        {SRCCOPY, s},       {SRCPAINT, s | d},           {SRCAND, s & d},
        {SRCINVERT, s ^ d}, {NOTSRCCOPY, ~s & 0xFFFFFF}, {DSTINVERT, ~d & 0xFFFFFF},
        {BLACKNESS, 0},     {WHITENESS, 0xFFFFFF},
    };
    Canvas source(1, 1, s);
    for (const RopCase& c : cases) {
        SCOPED_TRACE(c.rop);
        Canvas dest(1, 1, d);
        EXPECT_TRUE(BitBlt(dest.dc, 0, 0, 1, 1, source.dc, 0, 0, c.rop));
        EXPECT_EQ(dest.at(0, 0), c.expected);
    }
}

// Copies of the row 1 2 3 4 5 onto itself, one pixel right and one pixel
// left, read the source before they overwrite it.
TEST(Blits, OverlappingCopiesWithinOneContext) {
    struct Case {
        int shift;
        int expected[5];
    };
    for (const Case& c : {Case{1, {1, 1, 2, 3, 4}}, Case{-1, {2, 3, 4, 5, 5}}}) {
        SCOPED_TRACE(c.shift);
        Canvas canvas(5, 1);
        for (int x = 0; x < 5; ++x) SetPixel(canvas.dc, x, 0, RGB(static_cast<BYTE>(x + 1), 0, 0));
        BitBlt(canvas.dc, c.shift, 0, 5, 1, canvas.dc, 0, 0, SRCCOPY);
        for (int x = 0; x < 5; ++x) EXPECT_EQ(canvas.at(x, 0), RGB(static_cast<BYTE>(c.expected[x]), 0, 0)) << x;
    }
}

// Only the part that lies inside both the source and the destination moves.
//   source 4 x 4 (white)      destination 5 x 5
//   block from (2, 2) ......  to (-1, 1), 4 x 4: the source's last two
//   columns and rows land at x 0 and y 1..2.
TEST(Blits, ClipToBothContexts) {
    Canvas source(4, 4, RGB(255, 255, 255)), dest(5, 5);
    EXPECT_TRUE(BitBlt(dest.dc, -1, 1, 4, 4, source.dc, 2, 2, SRCCOPY));
    EXPECT_EQ(dest.picture(),
              ".....\n"
              "#....\n"
              "#....\n"
              ".....\n"
              ".....\n");
    ASSERT_EQ(dest.changes.size(), 1u);
    EXPECT_EQ(dest.changes[0].left, 0);
    EXPECT_EQ(dest.changes[0].right, 1);
    EXPECT_TRUE(BitBlt(dest.dc, INT32_MAX - 2, INT32_MIN, 100, 100, source.dc, INT32_MIN, 0, SRCCOPY));
    EXPECT_EQ(dest.changes.size(), 1u);
}

TEST(Blits, ThirtyTwoBitBitmapsKeepTheirColours) {
    const uint8_t bits[] = {0x30, 0x20, 0x10, 0x00, 0xFF, 0x00, 0x80, 0x00};  // blue, green, red, unused
    HBITMAP bitmap = CreateBitmap(2, 1, 1, 32, bits);
    HDC memory = CreateCompatibleDC(nullptr);
    SelectObject(memory, bitmap);
    Canvas window(2, 1);
    BitBlt(window.dc, 0, 0, 2, 1, memory, 0, 0, SRCCOPY);
    EXPECT_EQ(window.at(0, 0), RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(window.at(1, 0), RGB(0x80, 0x00, 0xFF));
    BITMAP description{};
    EXPECT_EQ(GetObject(bitmap, sizeof description, &description), static_cast<int>(sizeof description));
    EXPECT_EQ(description.bmWidth, 2);
    EXPECT_EQ(description.bmHeight, 1);
    EXPECT_EQ(description.bmWidthBytes, 8);
    EXPECT_EQ(description.bmBitsPixel, 32);
    EXPECT_EQ(GetObject(bitmap, 4, &description), 0);
    HBITMAP twin = CreateCompatibleBitmap(memory, 1, 1);
    uint8_t back[8] = {};
    EXPECT_EQ(GetBitmapBits(bitmap, sizeof back, back), 8);
    EXPECT_EQ(std::memcmp(back, bits, 8), 0);
    EXPECT_EQ(GetBitmapBits(twin, 4, back), 4) << "compatible with a 32-bit bitmap's context";
    DeleteDC(memory);
    DeleteObject(bitmap);
    DeleteObject(twin);
}

}  // namespace
