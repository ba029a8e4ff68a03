// The WAD statistics box (the level's file and record counts, and its level
// number, which renames the level's marker) and the about box. Both modal.
#pragma once

#include <cstdint>
#include <string>

#include "platform/user/user.h"

void showWadStatistics(HWND window);
void showAboutBox(HWND window);

BOOL WADSTATSPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL ABOUTBOXPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The number at the start of a marker's name after its first three
// characters: 7 for "MAP07", 0 when no digit follows.
unsigned levelNumber(const char* markerName);
// Renames the marker to "MAP%02u" of the number: the text, then a NUL when it
// is shorter than the field; the field's later bytes keep their values.
void renameMarker(char* markerName, uint16_t number);
