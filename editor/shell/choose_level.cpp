// The level chooser: a modal list of a file's level markers, in directory
// order. OK or a double click picks the selected level; Esc or the close box
// cancels.
#include <algorithm>
#include <string>
#include <vector>

#include "editor/resources/resource_ids.h"
#include "editor/settings/shell_state.h"
#include "editor/shell/file_commands.h"

namespace {

// What the modal chooser offers and what it picked, for the one dialog
// running at a time.
const std::vector<std::string>* offeredLevels = nullptr;
std::string chosenLevel;

void listLevels(HWND dialog) {
    for (const std::string& name : *offeredLevels)
        SendDlgItemMessage(dialog, idLevelList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    SendDlgItemMessage(dialog, idLevelList, LB_SETCURSEL, 0, 0);
}

// OK: the selected item's text names the level.
void pickSelected(HWND dialog) {
    const LRESULT selected = SendDlgItemMessage(dialog, idLevelList, LB_GETCURSEL, 0, 0);
    if (selected == LB_ERR) {
        EndDialog(dialog, 0);
        return;
    }
    const LRESULT length = SendDlgItemMessage(dialog, idLevelList, LB_GETTEXTLEN, static_cast<WPARAM>(selected), 0);
    std::vector<char> text(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
    SendDlgItemMessage(dialog, idLevelList, LB_GETTEXT, static_cast<WPARAM>(selected),
                       reinterpret_cast<LPARAM>(text.data()));
    chosenLevel = text.data();
    EndDialog(dialog, 1);
}

void command(HWND dialog, WORD id, WORD notification) {
    if (id == IDOK)
        pickSelected(dialog);
    else if (id == IDCANCEL)
        EndDialog(dialog, 0);
    else if (id == idLevelList && notification == LBN_DBLCLK)
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
}

}  // namespace

BOOL CHOOSELEVELPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            listLevels(dialog);
            return TRUE;
        case WM_COMMAND:
            command(dialog, LOWORD(wParam), HIWORD(wParam));
            return TRUE;
        case WM_CLOSE:
            PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
            return TRUE;
        default:
            return FALSE;
    }
}

std::optional<std::string> chooseLevel(const std::vector<std::string>& levelNames) {
    offeredLevels = &levelNames;
    chosenLevel.clear();
    const int result = DialogBox(instance, "CHOOSE_BOX", mainWindow, CHOOSELEVELPROC);
    offeredLevels = nullptr;
    if (result != 1) return std::nullopt;
    return chosenLevel;
}
