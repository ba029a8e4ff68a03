/*
 * Carries values between 16-bit record fields and dialog controls. It keeps no state: each call
 * reads or sets the controls directly, and flag changes are computed from the value passed in.
 */
#include "editor/dialogs/dialog_fields.h"

#include <vector>

void showNumber(HWND dialog, int id, int value) { SetDlgItemText(dialog, id, std::to_string(value).c_str()); }

int16_t fieldNumber(HWND dialog, int id) {
    BOOL translated = FALSE;
    const UINT value = GetDlgItemInt(dialog, id, &translated, TRUE);
    // The UINT holds the signed number's bits: -5 arrives as 0xFFFFFFFB, and the cast makes it -5
    // again.
    return translated ? static_cast<int16_t>(value) : int16_t{0};
}

void showFlags(HWND dialog, const FlagBoxes& boxes, int16_t flags) {
    for (int id = boxes.firstId; id < boxes.firstId + boxes.count; ++id)
        CheckDlgButton(dialog, id, (flags & boxes.bitOf(id)) != 0 ? BST_CHECKED : BST_UNCHECKED);
}

int16_t flipFlag(const FlagBoxes& boxes, int id, int16_t flags) {
    // With firstId 11, id 13 is bit 4: flags 5 become 1, and a second flip restores 5.
    return static_cast<int16_t>(flags ^ boxes.bitOf(id));
}

std::string selectedListText(HWND dialog, int listId) {
    const LRESULT selected = SendDlgItemMessage(dialog, listId, CB_GETCURSEL, 0, 0);
    if (selected < 0) return {};
    const LRESULT length = SendDlgItemMessage(dialog, listId, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected), 0);
    if (length < 0) return {};
    // The length leaves out the terminating zero, hence one more byte.
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    SendDlgItemMessage(dialog, listId, CB_GETLBTEXT, static_cast<WPARAM>(selected),
                       reinterpret_cast<LPARAM>(text.data()));
    return text.data();
}
