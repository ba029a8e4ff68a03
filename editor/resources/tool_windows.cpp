// The modeless tool windows: the Zoom/Pan window and the four property
// editors. Each is a popup with a caption bar and no system menu, so none of
// them can be closed by the user; they live as long as the main window.
#include "editor/resources/resource_ids.h"
#include "editor/resources/resources.h"
#include "editor/resources/template_parts.h"

using namespace templates;

namespace {

constexpr DWORD toolWindow = WS_POPUP | WS_CAPTION;

DialogTemplate buttonBar() {
    return dialog({"Zoom/Pan",
                   toolWindow | WS_VISIBLE,
                   "BorDlg",
                   "",
                   0,
                   0,
                   0,
                   44,
                   106,
                   {
                       pictureButton(202, "", 15, 0, 12, 12),   // pan up
                       pictureButton(203, "", 15, 12, 12, 12),  // pan down
                       pictureButton(204, "", 1, 6, 12, 12),    // pan left
                       pictureButton(205, "", 29, 6, 12, 12),   // pan right
                       pictureButton(206, "", 7, 28, 12, 12),   // zoom in
                       pictureButton(207, "", 22, 28, 12, 12),  // zoom out
                       pictureButton(212, "+", 7, 44, 12, 12),  // add
                       pictureButton(213, "", 22, 44, 12, 12),  // delete
                       checkBox("BUTTON", idSnapBox, "Snap", 6, 64, 32, 10),
                       edit(idGridSizeBox, 6, 88, 32, 12),
                       label(noId, "Grid Size", SS_LEFT, 6, 78, 32, 8),
                       dip(noId, 0, 26, 44, 2),
                       dip(noId, 0, 42, 44, 2),
                       dip(noId, 0, 60, 44, 2),
                       panel(noId, 2, 62, 40, 42),
                       dip(noId, 2, 75, 40, 2),
                   }});
}

// The compass: a 3 x 3 square of arrow buttons around the angle display,
// with 0 on the left, 90 at the top and 180 on the right.
DialogTemplate thingEditor() {
    return dialog({"Thing Editor",
                   toolWindow | WS_VISIBLE,
                   "BorDlg",
                   "Arial",
                   9,
                   212,
                   15,
                   92,
                   248,
                   {
                       sortedList(10, 4, 4, 84, 104),
                       checkBox("BUTTON", 11, "Levels 1 && 2", 8, 24, 64, 12),
                       checkBox("BUTTON", 12, "Level 3", 8, 36, 44, 12),
                       checkBox("BUTTON", 13, "Level 4 && 5", 8, 48, 52, 12),
                       checkBox("BUTTON", 14, "Deaf Guard", 8, 60, 60, 12),
                       checkBox("BUTTON", 15, "Network Game", 8, 72, 60, 12),
                       panel(noId, 4, 20, 84, 68),
                       panel(noId, 4, 92, 84, 68),
                       panel(noId, 4, 164, 84, 80),
                       label(noId, "Direction", SS_CENTER, 8, 166, 76, 8),
                       dip(noId, 4, 176, 84, 1),
                       label(16, "", SS_CENTER, 40, 206, 14, 8),
                       pictureButton(208, "", 24, 188, 12, 12),
                       pictureButton(202, "", 40, 188, 12, 12),
                       pictureButton(209, "", 56, 188, 12, 12),
                       pictureButton(204, "", 24, 204, 12, 12),
                       pictureButton(205, "", 56, 204, 12, 12),
                       pictureButton(211, "", 24, 220, 12, 12),
                       pictureButton(203, "", 40, 220, 12, 12),
                       pictureButton(210, "", 56, 220, 12, 12),
                       label(noId, "45", SS_LEFT, 8, 180, 16, 8),
                       label(noId, "90", SS_LEFT, 40, 180, 16, 8),
                       label(noId, "135", SS_LEFT, 70, 180, 16, 8),
                       label(noId, "0", SS_LEFT, 8, 206, 16, 8),
                       label(noId, "180", SS_LEFT, 70, 206, 16, 8),
                       label(noId, "315", SS_LEFT, 8, 234, 16, 8),
                       label(noId, "270", SS_LEFT, 38, 234, 16, 8),
                       label(noId, "225", SS_LEFT, 70, 234, 16, 8),
                   }});
}

// Each flat preview is drawn inside its frame (400 floor, 401 ceiling), to
// the left of the frame's label and list.
DialogTemplate sectorEditor() {
    return dialog({"Sector Editor",
                   toolWindow,
                   "BorDlg",
                   "Arial",
                   9,
                   179,
                   15,
                   104,
                   156,
                   {
                       panel(noId, 4, 4, 96, 32),
                       label(noId, "Brightness", SS_LEFT, 8, 10, 48, 8),
                       edit(12, 68, 6, 24, 12),
                       label(noId, "Trigger", SS_LEFT, 8, 24, 48, 8),
                       edit(13, 68, 20, 24, 12),
                       panel(401, 4, 40, 96, 40),
                       label(noId, "Ceiling", SS_LEFT, 44, 42, 24, 8),
                       sortedList(15, 44, 52, 52, 104),
                       label(noId, "Height", SS_LEFT, 44, 68, 24, 8),
                       edit(11, 72, 65, 24, 12),
                       panel(400, 4, 80, 96, 40),
                       label(noId, "Floor", SS_LEFT, 44, 82, 28, 8),
                       sortedList(14, 44, 92, 52, 104),
                       label(noId, "Height", SS_LEFT, 44, 108, 20, 8),
                       edit(10, 72, 105, 24, 12),
                       panel(noId, 4, 120, 96, 32),
                       label(noId, "Special Actions", SS_CENTER, 8, 124, 84, 8),
                       sortedList(16, 8, 134, 88, 104),
                   }});
}

// Check box n stands for flag bit 1 << (n - 11). The type number and length
// displays are wider than 16 units, up to the next label and the panel's
// edge, so that every 16-bit number and the longest line (92680) show whole.
DialogTemplate linedefEditor() {
    return dialog({"Linedef Editor",
                   toolWindow,
                   "BorDlg",
                   "System",
                   10,
                   7,
                   120,
                   192,
                   104,
                   {
                       panel(noId, 4, 4, 184, 28),
                       label(noId, "Line Type:", SS_LEFT, 10, 6, 36, 8),
                       label(22, "", SS_LEFT, 48, 6, 40, 8),
                       label(noId, "Line Length:", SS_LEFT, 120, 6, 44, 8),
                       label(23, "", SS_LEFT, 166, 6, 22, 8),
                       sortedList(10, 8, 16, 176, 84),
                       panel(noId, 4, 36, 184, 64),
                       checkBox("BorCheck", 11, "Impassable", 100, 40, 52, 10),
                       checkBox("BorCheck", 12, "Monsters cannot cross", 8, 60, 92, 10),
                       checkBox("BorCheck", 13, "Two sided", 100, 50, 48, 10),
                       checkBox("BorCheck", 14, "Wall above is unpegged", 8, 40, 92, 10),
                       checkBox("BorCheck", 15, "Wall below is unpegged", 8, 50, 92, 10),
                       checkBox("BorCheck", 16, "Secret wall", 100, 60, 48, 10),
                       checkBox("BorCheck", 17, "Soundproof wall", 8, 80, 92, 10),
                       checkBox("BorCheck", 18, "Unmappable", 100, 70, 52, 10),
                       checkBox("BorCheck", 19, "Mapped at start of game", 8, 70, 92, 10),
                       label(noId, "Trigger", SS_CENTER, 156, 40, 28, 8),
                       edit(20, 160, 50, 24, 12),
                       button(21, "Sides", BS_PUSHBUTTON, 128, 84, 24, 14),
                       button(IDOK, "Ok", BS_DEFPUSHBUTTON, 156, 84, 24, 14),
                   }});
}

// One half of the Sidedef Editor: offsets, the three texture names with
// their clear ("C") and set ("S") buttons, and the sector the side faces.
struct SideHalf {
    int labelX;   // 8 on the left, 156 on the right
    int firstId;  // 11 on the left, 23 on the right
    int clearX, setX;
    int nameX[3];  // the texture names' labels, as placed in their boxes
};

void addHalf(std::vector<DialogItemTemplate>& items, const SideHalf& half) {
    const int x = half.labelX;
    const int id = half.firstId;
    items.push_back(label(noId, "X", SS_LEFT, x, 9, 8, 8));
    items.push_back(edit(id, x + 8, 8, 16, 10));
    items.push_back(label(noId, "Y", SS_LEFT, x + 32, 9, 8, 8));
    items.push_back(edit(id + 1, x + 40, 8, 16, 10));
    const char* const rows[3] = {"Above", "Wall", "Below"};
    for (int row = 0; row < 3; ++row) {
        const int top = 24 + 16 * row;
        const int nameId = id + 2 + 3 * row;
        items.push_back(label(noId, rows[row], SS_LEFT, x, top + 3, 24, 8));
        items.push_back(panel(noId, x + 24, top, 48, 12));
        items.push_back(label(nameId, "", SS_CENTER, half.nameX[row], top + 3, 44, 8));
        items.push_back(button(nameId + 1, "C", BS_PUSHBUTTON, half.clearX, top, 12, 12));
        items.push_back(button(nameId + 2, "S", BS_PUSHBUTTON, half.setX, top, 12, 12));
    }
    items.push_back(label(noId, "Sector", SS_LEFT, x, 73, 24, 8));
    items.push_back(panel(noId, x + 24, 72, 28, 12));
    items.push_back(label(id + 11, "", SS_CENTER, x + 26, 75, 24, 8));
}

DialogTemplate sidedefEditor() {
    DialogTemplate editor{"Sidedef Editor", toolWindow, "BorDlg", "Arial", 9, 100, 104, 240, 92, {}};
    editor.items.push_back(panel(noId, 4, 4, 232, 84));
    addHalf(editor.items, {8, 11, 84, 98, {34, 35, 35}});
    addHalf(editor.items, {156, 23, 138, 124, {181, 182, 182}});
    editor.items.push_back(sortedList(10, 84, 8, 68, 80));
    editor.items.push_back(button(IDOK, "Ok", BS_DEFPUSHBUTTON, 104, 70, 24, 14));
    return dialog(std::move(editor));
}

}  // namespace

void registerToolWindows() {
    registerDialogResource("BUTTON_BAR", buttonBar());
    registerDialogResource("THING_EDITOR", thingEditor());
    registerDialogResource("SECTOR_EDITOR", sectorEditor());
    registerDialogResource("LINEDEF_EDITOR", linedefEditor());
    registerDialogResource("SIDEDEF_EDITOR", sidedefEditor());
}
