/*
 * Works the property editors' controls from test code and reads them back, through the same window
 * messages that a user's work would cause. A case starts the editor with startWith, sets what is
 * current and calls refresh, then acts with the click, choose and type helpers and checks with the
 * readers. SendMessage returns only after the handler has run, so results can be checked at once.
 */
#include "tests/editor/dialogs/dialogs_fixture.h"

#include "editor/settings/shell_state.h"
#include "wad/lump_name.h"

void DialogsTest::TearDown() {
    // The editors' state goes first, while the base fixture still stands.
    resetEditorsState();
    EditorTest::TearDown();
}

WadBuilder DialogsTest::gameWad() {
    WadBuilder wad;
    wad.magic("IWAD").lump("PLAYPAL", testPalette());
    return wad;
}

void DialogsTest::startWith(const WadBuilder& game, const std::string& ini) {
    game.writeTo(gameWadFile());
    // An empty text writes no configuration file at all. Both files must be in place before
    // start().
    if (!ini.empty()) writeIni(ini);
    start();
}

Sidedef side(int16_t x, int16_t y, const char* upper, const char* middle, const char* lower, int16_t sector) {
    Sidedef s{};
    s.xOffset = x;
    s.yOffset = y;
    setLumpName(s.upperTexture, upper);
    setLumpName(s.middleTexture, middle);
    setLumpName(s.lowerTexture, lower);
    s.sector = sector;
    return s;
}

void refresh(HWND editor) { SendMessage(editor, UM_REFRESH, 0, 0); }

std::vector<std::string> listTexts(HWND dialog, int id) {
    std::vector<std::string> texts;
    // An id that is no combo box gives a count of 0 or less, so the loop is skipped and the list
    // is empty.
    const LRESULT count = SendDlgItemMessage(dialog, id, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // CB_GETLBTEXT is given no buffer size, so entries must stay below 256 characters.
        char text[256] = {};
        SendDlgItemMessage(dialog, id, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        texts.push_back(text);
    }
    return texts;
}

std::vector<int32_t> listData(HWND dialog, int id) {
    std::vector<int32_t> data;
    const LRESULT count = SendDlgItemMessage(dialog, id, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i)
        data.push_back(static_cast<int32_t>(SendDlgItemMessage(dialog, id, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)));
    return data;
}

int selectedIndex(HWND dialog, int id) { return static_cast<int>(SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0)); }

std::string selectedText(HWND dialog, int id) {
    const int index = selectedIndex(dialog, id);
    // CB_GETCURSEL gives -1 without a selection, which must not become an index.
    if (index < 0) return "(none)";
    return listTexts(dialog, id)[static_cast<size_t>(index)];
}

bool isChecked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

bool isEnabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

namespace {

void sendCommand(HWND dialog, int id, UINT notification) {
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(notification)),
                reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

}  // namespace

void choose(HWND dialog, int id, int index) {
    // CB_SETCURSEL sends no notification by itself, so it follows by hand.
    SendDlgItemMessage(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    sendCommand(dialog, id, CBN_SELCHANGE);
}

void clickButton(HWND dialog, int id) { sendCommand(dialog, id, BN_CLICKED); }

void clickCheckBox(HWND dialog, int id) {
    // The mark flips first, so that a handler reading the box sees the new state.
    CheckDlgButton(dialog, id, isChecked(dialog, id) ? BST_UNCHECKED : BST_CHECKED);
    sendCommand(dialog, id, BN_CLICKED);
}

void typeText(HWND dialog, int id, const std::string& text) { SetDlgItemText(dialog, id, text.c_str()); }
