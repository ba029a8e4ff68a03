// The program's icon and the faces of the picture buttons, drawn here in a
// few flat colours. A button face is 24 x 24 pixels: a grey bevelled button
// with a black glyph, raised in the normal face (bitmap id + 1000) and sunk,
// with the glyph one pixel lower right, in the pressed face (id + 3000).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "editor/resources/resources.h"
#include "platform/user/resources.h"

namespace {

// The 16-colour palette of every picture; only a few entries are used.
enum Colour : BYTE { black = 0, darkGrey = 8, lightGrey = 7, white = 15, darkBlue = 4, yellow = 11 };
const std::vector<COLORREF> sixteenColours = {
    RGB(0, 0, 0),     RGB(128, 0, 0),     RGB(0, 128, 0),     RGB(128, 128, 0),   RGB(0, 0, 160), RGB(128, 0, 128),
    RGB(0, 128, 128), RGB(192, 192, 192), RGB(128, 128, 128), RGB(255, 0, 0),     RGB(0, 255, 0), RGB(255, 255, 95),
    RGB(0, 0, 255),   RGB(255, 0, 255),   RGB(0, 255, 255),   RGB(255, 255, 255),
};

ImageResource blankImage(int size, BYTE colour) {
    ImageResource image;
    image.width = image.height = size;
    image.bitsPerPixel = 8;
    image.pixels.assign(static_cast<size_t>(size * size), colour);
    image.palette = sixteenColours;
    return image;
}

void setPixel(ImageResource& image, int x, int y, BYTE colour) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    image.pixels[static_cast<size_t>(y * image.width + x)] = colour;
}

// --- Glyphs: 16 x 16, drawn on the button's face ------------------------------

using Glyph = std::array<std::array<bool, 16>, 16>;

// An arrow pointing at `degrees` (0 up, 90 right, clockwise), sampled from
// its outline: a head of half-width 6 and a shaft of half-width 2.
Glyph arrow(double degrees) {
    const double turn = degrees * std::numbers::pi / 180.0;
    // Diagonal arrows are shortened to fit the square.
    const double reach = std::fmod(degrees, 90.0) == 0.0 ? 7.0 : 6.0;
    Glyph glyph{};
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 16; ++column) {
            const double x = column - 7.5, y = row - 7.5;
            // The point in the frame of an upward arrow.
            const double u = x * std::cos(turn) + y * std::sin(turn);
            const double v = -x * std::sin(turn) + y * std::cos(turn);
            // The head widens by one pixel a side per row from the tip.
            const double headEnd = -reach + 6.0;
            const bool head = v >= -reach && v <= headEnd && std::abs(u) <= v + reach;
            const bool shaft = v > headEnd && v <= reach && std::abs(u) <= 2.0;
            glyph[static_cast<size_t>(row)][static_cast<size_t>(column)] = head || shaft;
        }
    }
    return glyph;
}

Glyph fromRows(const std::array<const char*, 16>& rows) {
    Glyph glyph{};
    for (size_t row = 0; row < 16; ++row)
        for (size_t column = 0; column < 16 && rows[row][column]; ++column)
            glyph[row][column] = rows[row][column] == '#';
    return glyph;
}

const Glyph bigZ = fromRows({
    "................",
    "..############..",
    "..############..",
    "..........###...",
    ".........###....",
    "........###.....",
    ".......###......",
    "......###.......",
    ".....###........",
    "....###.........",
    "...###..........",
    "..###...........",
    "..############..",
    "..############..",
    "................",
    "................",
});
const Glyph smallZ = fromRows({
    "................",
    "................",
    "................",
    "................",
    "................",
    "....########....",
    "....########....",
    "........###.....",
    ".......###......",
    "......###.......",
    ".....###........",
    "....###.........",
    "....########....",
    "....########....",
    "................",
    "................",
});
const Glyph plus = fromRows({
    "................",
    "................",
    "......###.......",
    "......###.......",
    "......###.......",
    "......###.......",
    "..###########...",
    "..###########...",
    "..###########...",
    "......###.......",
    "......###.......",
    "......###.......",
    "......###.......",
    "................",
    "................",
    "................",
});
const Glyph minus = fromRows({
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "..###########...",
    "..###########...",
    "..###########...",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
});

// --- Button faces ---------------------------------------------------------------

constexpr int faceSize = 24;

ImageResource buttonFace(const Glyph& glyph, bool pressed) {
    ImageResource face = blankImage(faceSize, lightGrey);
    const BYTE light = pressed ? darkGrey : white;
    const BYTE shadow = pressed ? lightGrey : darkGrey;
    for (int i = 0; i < faceSize; ++i) {
        setPixel(face, i, 0, black);
        setPixel(face, i, faceSize - 1, black);
        setPixel(face, 0, i, black);
        setPixel(face, faceSize - 1, i, black);
        if (i > 0 && i < faceSize - 1) {
            setPixel(face, i, 1, light);
            setPixel(face, 1, i, light);
            setPixel(face, i, faceSize - 2, shadow);
            setPixel(face, faceSize - 2, i, shadow);
        }
    }
    const int shift = pressed ? 1 : 0;
    for (int row = 0; row < 16; ++row)
        for (int column = 0; column < 16; ++column)
            if (glyph[static_cast<size_t>(row)][static_cast<size_t>(column)])
                setPixel(face, 4 + column + shift, 4 + row + shift, black);
    return face;
}

struct ButtonPicture {
    int id;
    Glyph glyph;
};

// The Zoom/Pan window's buttons and the Thing Editor's compass share the
// arrows 202 to 205.
std::vector<ButtonPicture> buttonPictures() {
    return {
        {202, arrow(0)},   {203, arrow(180)}, {204, arrow(270)}, {205, arrow(90)},  {206, bigZ}, {207, smallZ},
        {208, arrow(315)}, {209, arrow(45)},  {210, arrow(135)}, {211, arrow(225)}, {212, plus}, {213, minus},
    };
}

// --- The icon: a piece of map, yellow lines and white vertexes on dark blue ------

void line(ImageResource& image, int x0, int y0, int x1, int y1, BYTE colour) {
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; ++i)
        setPixel(image, x0 + (x1 - x0) * i / std::max(steps, 1), y0 + (y1 - y0) * i / std::max(steps, 1), colour);
}

ImageResource mainIcon() {
    ImageResource icon = blankImage(32, darkBlue);
    const int corners[][2] = {{4, 6}, {27, 6}, {27, 20}, {18, 27}, {4, 27}};
    constexpr int count = sizeof corners / sizeof corners[0];
    for (int i = 0; i < count; ++i) {
        const int* a = corners[i];
        const int* b = corners[(i + 1) % count];
        line(icon, a[0], a[1], b[0], b[1], yellow);
    }
    line(icon, 4, 16, 27, 16, yellow);
    for (const auto& corner : corners)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) setPixel(icon, corner[0] + dx, corner[1] + dy, white);
    return icon;
}

}  // namespace

void registerPictures() {
    registerIconResource("MAIN_ICON", mainIcon());
    for (const ButtonPicture& picture : buttonPictures()) {
        registerBitmapResource(MAKEINTRESOURCE(picture.id + 1000), buttonFace(picture.glyph, false));
        registerBitmapResource(MAKEINTRESOURCE(picture.id + 3000), buttonFace(picture.glyph, true));
    }
}
