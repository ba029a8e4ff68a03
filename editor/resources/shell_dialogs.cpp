// The modal boxes of the shell: the about box, the WAD statistics and the
// level chooser.
#include "editor/resources/resource_ids.h"
#include "editor/resources/resources.h"
#include "editor/resources/template_parts.h"

using namespace templates;

namespace {

// WS_SYSMENU needs WS_CAPTION beside it, as the system menu and close box sit in the title bar.
constexpr DWORD modalBox = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;

// The numbers after the font name are its point size, then x, y, width and height. For the SS_ICON
// control the text is the name of an icon resource, so it must match the name used in
// registerPictures. The frame spans 8 to 87 vertically and so encloses the text lines and the
// icon, with the dip line at 94 dividing them from the button.
DialogTemplate aboutBox() {
    return dialog({"About...",
                   modalBox,
                   "BorDlg",
                   "Helv",
                   8,
                   17,
                   27,
                   180,
                   134,
                   {
                       label(noId, "Kiv Doom II Level Editor v1.1", SS_CENTER, 16, 12, 148, 8),
                       label(noId, "A map editor for DOOM II levels", SS_CENTER, 16, 22, 148, 8),
                       control("STATIC", noId, "MAIN_ICON", SS_ICON, 81, 44, 18, 20),
                       label(noId, "Free to use, share and change", SS_CENTER, 16, 74, 148, 8),
                       control("BorShade", 101, "", BSS_GROUP, 12, 8, 156, 79),
                       control("BorShade", 102, "", BSS_HDIP, 0, 94, 180, 2),
                       pictureButton(IDOK, "Ok", 71, 102, 37, 24),
                   }});
}

// The five counts take consecutive ids from idStatsThings, 102 to 106, in the order things,
// vertexes, linedefs, sidedefs, sectors; a row moved or added must keep id and caption in step.
// Rows are 12 units apart, so sectors, the fifth, lies at 40 + 4 * 12 = 88 and ends at 96, inside
// the panel's lower edge at 100. The panel may be listed after the controls it frames or before
// them, as dialog() moves it behind them.
DialogTemplate wadStatistics() {
    return dialog({"WAD File Statistics",
                   modalBox,
                   "BorDlg",
                   "Helv",
                   8,
                   17,
                   27,
                   180,
                   146,
                   {
                       borLabel(idStatsFileName, "Text", SS_CENTER, 16, 10, 148, 8),
                       dip(noId, 12, 20, 156, 2),
                       borLabel(noId, "Map Level:", SS_LEFT, 16, 26, 40, 8),
                       edit(idStatsLevelNumber, 56, 24, 24, 12),
                       borLabel(noId, "Things:", SS_LEFT, 16, 40, 40, 8),
                       borLabel(idStatsThings, "", SS_LEFT, 56, 40, 24, 8),
                       borLabel(noId, "Vertexes:", SS_LEFT, 16, 52, 40, 8),
                       borLabel(idStatsThings + 1, "", SS_LEFT, 56, 52, 24, 8),
                       borLabel(noId, "Linedefs:", SS_LEFT, 16, 64, 40, 8),
                       borLabel(idStatsThings + 2, "", SS_LEFT, 56, 64, 24, 8),
                       borLabel(noId, "Sidedefs:", SS_LEFT, 16, 76, 40, 8),
                       borLabel(idStatsThings + 3, "", SS_LEFT, 56, 76, 24, 8),
                       borLabel(noId, "Sectors:", SS_LEFT, 16, 88, 40, 8),
                       borLabel(idStatsThings + 4, "", SS_LEFT, 56, 88, 24, 8),
                       panel(noId, 12, 8, 156, 92),
                       dip(noId, 0, 108, 180, 2),
                       pictureButton(IDOK, "Ok", 71, 116, 37, 24),
                   }});
}

// The list reports double clicks and keeps the directory's order.
DialogTemplate chooseBox() {
    // LBS_SORT is left out, since it would order the entries by text. BS_DEFPUSHBUTTON lets Enter
    // press OK. There is no Cancel button, but closing the box from its title bar sends IDCANCEL.
    return dialog(
        {"Select Level to Edit",
         modalBox,
         "",
         "Helv",
         8,
         40,
         30,
         112,
         126,
         {
             control("LISTBOX", idLevelList, "", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 8, 8, 96, 88),
             button(IDOK, "OK", BS_DEFPUSHBUTTON, 36, 102, 40, 16),
         }});
}

}  // namespace

// Each name is the key under which its template is found, so it must match the one used to open
// the box.
void registerShellDialogs() {
    registerDialogResource("ABOUT_BOX", aboutBox());
    registerDialogResource("WAD_STATS", wadStatistics());
    registerDialogResource("CHOOSE_BOX", chooseBox());
}
