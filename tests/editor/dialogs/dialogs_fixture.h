// The property editors driven headless: the editor started on a game WAD and
// a configuration file that each case writes, a level put straight into
// memory, and the controls worked as the platform reports a user's work
// (a pick in a list, a click on a button or check box, typing in a field).
#pragma once

#include <string>
#include <vector>

#include "editor/dialogs/editors.h"
#include "editor/settings/editor_messages.h"
#include "tests/editor/shell/editor_fixture.h"
#include "tests/editor/view/level_records.h"

class DialogsTest : public EditorTest {
protected:
    void TearDown() override;
    // An IWAD holding the test palette, then `lumps`.
    static WadBuilder gameWad();
    // Writes the game WAD and the configuration file, then starts the editor.
    void startWith(const WadBuilder& game, const std::string& ini = "");
};

// A sidedef with its texture names above, on the wall and below.
Sidedef side(int16_t x, int16_t y, const char* upper, const char* middle, const char* lower, int16_t sector);

void refresh(HWND editor);

std::vector<std::string> listTexts(HWND dialog, int id);
std::vector<int32_t> listData(HWND dialog, int id);
int selectedIndex(HWND dialog, int id);
std::string selectedText(HWND dialog, int id);
bool isChecked(HWND dialog, int id);
bool isEnabled(HWND dialog, int id);

// A pick in a list: the selection moves, then CBN_SELCHANGE.
void choose(HWND dialog, int id, int index);
// A click on a push or picture button.
void clickButton(HWND dialog, int id);
// A click on an auto check box: the mark flips, then BN_CLICKED.
void clickCheckBox(HWND dialog, int id);
// A new text in an edit field, which reports EN_CHANGE like typing.
void typeText(HWND dialog, int id, const std::string& text);
