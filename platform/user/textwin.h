// The text window of a text-mode program: a scrolling window that shows
// everything the program writes to standard output (file descriptor 1 goes
// through a pipe into the window while it is open), with a key-pressed test
// and a wait for a key. Its caption and icon are set the usual way
// (SetWindowText, WM_SETICON), its Close command through GetSystemMenu.
#pragma once

#include <string>

#include "platform/win_types.h"

// Opens and shows the window (once; later calls return the same window).
HWND textWindowOpen();
// The open window, or NULL.
HWND textWindowHandle();
// Handles every waiting message: a Close from the system menu is dropped,
// the rest are translated and dispatched. Shows the output written so far.
void textWindowPumpMessages();
// Handles the toolkit's waiting events now and drops every Close among the
// waiting messages: a Close clicked while nothing pumped the messages is
// still waiting when the program enables Close again.
void textWindowDropPendingClose();
// Whether a key was pressed in the window and not yet read. Every key
// counts, those that type no character too (Shift, arrows, F1...).
bool textWindowKeyPressed();
// Waits for a key pressed in the window and returns its character (0 for a
// key without one); -1 when the window was closed (or the program told to
// quit) first.
int textWindowReadKey();
// Shows the last output, closes the window and gives standard output back.
void textWindowClose();
// What the window shows, lines ended by "\n" (for tests).
std::string textWindowText();
