// Small helpers the four property editors share: numbers in edit fields and
// labels, flag check boxes, and 8-character names.
#pragma once

#include <cstdint>
#include <string>

#include "platform/user/user.h"

// The control's text as a signed decimal number.
void showNumber(HWND dialog, int id, int value);
// The field's text as a signed 16-bit number; 0 for a text that is not a
// whole number in range (empty, a lone minus sign, letters).
int16_t fieldNumber(HWND dialog, int id);

// A run of check boxes, box firstId + i standing for flag bit 1 << i.
struct FlagBoxes {
    int firstId;
    int count;
    bool holds(int id) const { return id >= firstId && id < firstId + count; }
    int16_t bitOf(int id) const { return static_cast<int16_t>(1 << (id - firstId)); }
};
// Marks each box whose bit is set in `flags` and clears the others.
void showFlags(HWND dialog, const FlagBoxes& boxes, int16_t flags);
// `flags` with the box's bit flipped; the other bits as they were.
int16_t flipFlag(const FlagBoxes& boxes, int id, int16_t flags);

// The text of the list's selected entry; empty when none is selected.
std::string selectedListText(HWND dialog, int listId);

// The identifier of a WM_COMMAND and its notification.
inline int commandId(WPARAM wParam) { return LOWORD(wParam); }
inline UINT commandNotification(WPARAM wParam) { return HIWORD(wParam); }
