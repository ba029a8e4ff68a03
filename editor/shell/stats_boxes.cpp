/*
 * Runs two modal boxes, the WAD statistics and the about box, which share answerBox for their
 * closing. The statistics box is filled from the loaded level when it opens. On Ok, the number in
 * its edit field is written back into the marker's name in level.directory, so the change lives in
 * memory until the level is saved. levelNumber and renameMarker convert between the name and the
 * number.
 */
#include "editor/shell/stats_boxes.h"

#include <cstdio>
#include <cstring>

#include "editor/level/level.h"
#include "editor/resources/resource_ids.h"
#include "editor/settings/shell_state.h"
#include "wad/lump_name.h"

namespace {

// The level's marker: the first entry of its range.
LumpEntry* marker() {
    // The negative test must come first, since a negative index cast to size_t would turn into a
    // huge number.
    if (level.firstEntry < 0 || static_cast<size_t>(level.firstEntry) >= level.directory.size()) return nullptr;
    return &level.directory[static_cast<size_t>(level.firstEntry)];
}

// A level is loaded when it has a thing array, as New and every level have.
bool levelLoaded() { return level.things != nullptr; }

void showStatistics(HWND dialog) {
    if (!levelLoaded()) {
        SetDlgItemText(dialog, idStatsFileName, "No wad file loaded.");
        return;
    }
    SetDlgItemText(dialog, idStatsFileName, currentFileName.c_str());
    if (const LumpEntry* entry = marker()) SetDlgItemInt(dialog, idStatsLevelNumber, levelNumber(entry->name), FALSE);
    // The order must match the control ids, which count up from idStatsThings. An array that does
    // not exist counts as 0.
    const int counts[5] = {
        level.things->count(),
        level.vertexes ? level.vertexes->count() : 0,
        level.linedefs ? level.linedefs->count() : 0,
        level.sidedefs ? level.sidedefs->count() : 0,
        level.sectors ? level.sectors->count() : 0,
    };
    for (int i = 0; i < 5; ++i) SetDlgItemInt(dialog, idStatsThings + i, static_cast<UINT>(counts[i]), FALSE);
}

// A number that is not one, or one above 65535, reads as 0.
void applyLevelNumber(HWND dialog) {
    LumpEntry* entry = marker();
    if (!levelLoaded() || !entry) return;
    BOOL translated = FALSE;
    const UINT number = GetDlgItemInt(dialog, idStatsLevelNumber, &translated, FALSE);
    // This runs on every Ok, whether or not the number was edited. An empty box gives "MAP00".
    renameMarker(entry->name, translated ? static_cast<uint16_t>(number) : 0);
}

// Ok and Cancel end a box with 1 and 0; the close box cancels.
BOOL answerBox(HWND dialog, UINT message, WPARAM wParam, void (*onOk)(HWND)) {
    if (message == WM_CLOSE) {
        // Closing is turned into a Cancel command, so it ends the box through the same branch as
        // the button.
        PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    if (LOWORD(wParam) == IDOK) {
        // The callback runs before EndDialog because it still reads the box's controls.
        if (onOk) onOk(dialog);
        EndDialog(dialog, 1);
    } else if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, 0);
    }
    return TRUE;
}

}  // namespace

unsigned levelNumber(const char* markerName) {
    unsigned number = 0;
    // The length limit matters because a name that fills its field has no NUL. "MAP12" gives 1,
    // then 1 * 10 + 2 = 12; "E1M1" gives 1, its fourth character.
    for (int i = 3; i < lumpNameLength && markerName[i] >= '0' && markerName[i] <= '9'; ++i)
        number = number * 10 + static_cast<unsigned>(markerName[i] - '0');
    return number;
}

void renameMarker(char* markerName, uint16_t number) {
    char text[16];
    const int length = std::snprintf(text, sizeof text, "MAP%02u", unsigned{number});
    std::memcpy(markerName, text, static_cast<size_t>(length));
    // For 7 the text is "MAP07", so the NUL goes to index 5. For 65535 the text has eight
    // characters and fills a lump name completely.
    if (length < lumpNameLength) markerName[length] = '\0';
}

BOOL WADSTATSPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        showStatistics(dialog);
        return TRUE;
    }
    return answerBox(dialog, message, wParam, applyLevelNumber);
}

BOOL ABOUTBOXPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    return answerBox(dialog, message, wParam, nullptr);
}

void showWadStatistics(HWND window) { DialogBox(instance, "WAD_STATS", window, WADSTATSPROC); }

void showAboutBox(HWND window) { DialogBox(instance, "ABOUT_BOX", window, ABOUTBOXPROC); }
