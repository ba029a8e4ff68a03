// Test seams: every message box and every file dialog goes through one
// replaceable function, so a headless test answers it and reads what was
// shown. The defaults show the real thing (QMessageBox, QFileDialog).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win_types.h"

// What a message box showed; the answer is IDOK, IDCANCEL, IDYES, ...
struct MessageBoxShown {
    HWND owner;
    std::string text;
    std::string caption;  // after the default: "Error" for a NULL caption
    UINT type;            // MB_OK | MB_ICONEXCLAMATION ...
};
using MessageBoxHandler = std::function<int(const MessageBoxShown&)>;

// What a file dialog showed. The answer is the path the user picked (as
// typed: the dialog adds the default extension), or nothing for Cancel.
struct FileDialogShown {
    HWND owner;
    bool save;                                                 // Save As rather than Open
    std::vector<std::pair<std::string, std::string>> filters;  // (description, pattern)
    int filterIndex;                                           // 1-based, as in OPENFILENAME
    std::string initialFile;
    std::string initialDirectory;
    std::string title;  // empty: the dialog's own title
    DWORD flags;        // OFN_...
    std::string defaultExtension;
};
using FileDialogHandler = std::function<std::optional<std::string>(const FileDialogShown&)>;

void setMessageBoxHandler(MessageBoxHandler handler);
void setFileDialogHandler(FileDialogHandler handler);

// For test programs: both seams report through `fail` (with what was shown)
// and answer Cancel, instead of opening a window that nobody answers.
void failOnUnansweredDialogs(std::function<void(const std::string& what)> fail);

// Back to the default of the program: the real widgets, or the failing
// handlers when failOnUnansweredDialogs was called.
void resetDialogSeams();

// What the program sounded with MessageBeep: how many beeps, and the last type.
int messageBeepCount();
UINT lastMessageBeep();
