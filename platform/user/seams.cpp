// The two seams of the dialogs the program cannot do without a user: the
// message box and the file dialog. Each is one replaceable function.
#include "platform/user/seams.h"

#include "platform/user/window_internal.h"

namespace {

// Both handlers start empty and are filled in on the first ask, so a program needs no set-up call
// before its first dialog.
MessageBoxHandler messageBoxHandler;
FileDialogHandler fileDialogHandler;
// While this is empty the defaults are the real widgets; once set, they report and cancel.
std::function<void(const std::string&)> unansweredReport;

MessageBoxHandler defaultMessageBoxHandler() {
    if (!unansweredReport) return showRealMessageBox;
    // Captures nothing: unansweredReport is read when a box is shown, not when the handler is
    // made.
    return [](const MessageBoxShown& shown) {
        unansweredReport("unexpected message box: \"" + shown.caption + "\": \"" + shown.text + "\"");
        return IDCANCEL;
    };
}

FileDialogHandler defaultFileDialogHandler() {
    if (!unansweredReport) return showRealFileDialog;
    return [](const FileDialogShown& shown) -> std::optional<std::string> {
        unansweredReport(std::string("unexpected ") + (shown.save ? "Save As" : "Open") + " dialog \"" + shown.title +
                         "\"");
        return std::nullopt;
    };
}

}  // namespace

void setMessageBoxHandler(MessageBoxHandler handler) { messageBoxHandler = std::move(handler); }
void setFileDialogHandler(FileDialogHandler handler) { fileDialogHandler = std::move(handler); }

void failOnUnansweredDialogs(std::function<void(const std::string& what)> fail) {
    unansweredReport = std::move(fail);
    // Must follow the assignment, since the defaults are chosen by whether unansweredReport is
    // set. Handlers set earlier are dropped.
    resetDialogSeams();
}

void resetDialogSeams() {
    messageBoxHandler = defaultMessageBoxHandler();
    fileDialogHandler = defaultFileDialogHandler();
}

int askMessageBox(const MessageBoxShown& shown) {
    // Calling an empty std::function throws, so the defaults go in first.
    if (!messageBoxHandler) resetDialogSeams();
    return messageBoxHandler(shown);
}

std::optional<std::string> askFileDialog(const FileDialogShown& shown) {
    if (!fileDialogHandler) resetDialogSeams();
    return fileDialogHandler(shown);
}

// The count lives in userState, so resetDialogSeams leaves it unchanged.
int messageBeepCount() { return userState::beeps; }
UINT lastMessageBeep() { return userState::lastBeep; }
