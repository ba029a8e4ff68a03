// The custom-control library: loading it registers its classes; a picture
// button shows its two faces; a shade panel is a window one can draw into.
#include "platform/user/bwcc.h"

#include <QAbstractButton>
#include <QTest>

#include "platform/gdi/gdi.h"
#include "tests/platform/user/user_fixture.h"

namespace {

// The picture button's id also picks its bitmaps: 202 leads to resources 1202 and 3202, which
// SetUp registers.
constexpr int pictureId = 202, panelId = 401;

// A square one-colour image. Each pixel holds palette index 1, and the palette is {0, colour}, so
// the second entry decides what is seen.
ImageResource solid(int size, COLORREF colour) {
    return ImageResource{size, size, 8, std::vector<BYTE>(static_cast<size_t>(size * size), 1), {0, colour}};
}

class BwccTest : public UserTest {
protected:
    // The library is loaded first because the template names its window classes; without them
    // CreateDialog returns null, as the last test shows. The bitmaps and the template also have to
    // be registered before the dialog is created from them.
    void SetUp() override {
        library = LoadLibrary("BWCC.DLL");
        ASSERT_NE(library, nullptr);
        // Id + 1000 is the face at rest, here red, and id + 3000 the pressed face, here blue, so
        // one pixel is enough to tell which is shown.
        registerBitmapResource(MAKEINTRESOURCE(pictureId + 1000), solid(24, RGB(255, 0, 0)));
        registerBitmapResource(MAKEINTRESOURCE(pictureId + 3000), solid(24, RGB(0, 0, 255)));
        // The system font: 12 x 12 units are 24 x 24 pixels.
        registerDialogResource("BUTTON_BAR",
                               DialogTemplate{"Zoom/Pan",
                                              WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                              "BorDlg",
                                              "",
                                              0,
                                              0,
                                              0,
                                              44,
                                              106,
                                              {{"BorBtn", pictureId, "", WS_TABSTOP, 15, 0, 12, 12},
                                               {"BorBtn", IDOK, "Ok", BS_DEFPUSHBUTTON | WS_TABSTOP, 2, 80, 37, 12},
                                               {"BorShade", panelId, "", BSS_GROUP, 2, 20, 40, 42},
                                               {"BorCheck", 250, "Snap", BS_AUTOCHECKBOX | WS_TABSTOP, 6, 64, 32, 10},
                                               {"BorStatic", -1, "Grid Size", SS_LEFT, 6, 78, 32, 8}}});
        dialog = CreateDialog(programInstance(), "BUTTON_BAR", nullptr, loggingDialogProc);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog->widget));
        pumpAll();
        // The messages of creation and first showing are dropped, so a test sees just what it
        // causes itself.
        messageLog.clear();
    }
    HINSTANCE library = nullptr;
    HWND dialog = nullptr;
};

TEST_F(BwccTest, APictureButtonShowsItsFaceAndItsPressedFaceAndReportsTheClick) {
    HWND button = GetDlgItem(dialog, pictureId);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->widget->size(), QSize(24, 24));
    auto* widget = static_cast<QAbstractButton*>(button->widget);
    EXPECT_EQ(widget->grab().toImage().pixel(12, 12), qRgb(255, 0, 0));
    // setDown changes the look without making a click. The button is let up again before the real
    // click, and the log then holds a single WM_COMMAND.
    widget->setDown(true);
    EXPECT_EQ(widget->grab().toImage().pixel(12, 12), qRgb(0, 0, 255));
    widget->setDown(false);
    QTest::mouseClick(widget, Qt::LeftButton);
    EXPECT_EQ(only({WM_COMMAND}), (std::vector<Logged>{{dialog, WM_COMMAND, MAKEWPARAM(pictureId, BN_CLICKED),
                                                        reinterpret_cast<LPARAM>(button)}}));
}

TEST_F(BwccTest, TheOtherClassesAreTheStandardControlsInTheLibrarysFrame) {
    EXPECT_EQ(SendDlgItemMessage(dialog, IDOK, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    CheckDlgButton(dialog, 250, BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 250), BST_CHECKED);
    HDC frame = GetDC(dialog);
    EXPECT_EQ(GetPixel(frame, 1, 1), RGB(192, 192, 192)) << "the library's grey";
    ReleaseDC(dialog, frame);
}

//   panel 80 x 84: dark top and left edge, light bottom and right edge
TEST_F(BwccTest, AShadePanelIsRecessedAndCanBeDrawnInto) {
    // The template gives the panel 40 x 42 units; at 8 x 16 pixels per 4 x 8 units that is 80 x 84
    // pixels.
    HWND panel = GetDlgItem(dialog, panelId);
    HDC dc = GetDC(panel);
    ASSERT_NE(dc, nullptr);
    RECT r;
    GetClientRect(panel, &r);
    EXPECT_EQ(GetPixel(dc, 0, 5), RGB(128, 128, 128));
    // The right side of a client rectangle is exclusive, so the last column is r.right - 1, here
    // 79.
    EXPECT_EQ(GetPixel(dc, r.right - 1, 5), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 5, 5), RGB(192, 192, 192));
    // The pixel lies inside the edges, on the grey face. Reading it back through the same device
    // context shows that drawing takes effect there.
    SetPixel(dc, 3, 3, RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(dc, 3, 3), RGB(10, 20, 30));
    ReleaseDC(panel, dc);
}

// The template stays registered after the library is freed, so the null result comes from the
// missing classes. The last line loads the library again by a lower-case name without its
// extension.
TEST_F(BwccTest, FreeingTheLibraryTakesItsClassesAway) {
    DestroyWindow(dialog);
    FreeLibrary(library);
    EXPECT_EQ(CreateDialog(programInstance(), "BUTTON_BAR", nullptr, loggingDialogProc), nullptr);
    EXPECT_NE(LoadLibrary("bwcc"), nullptr);
}

}  // namespace
