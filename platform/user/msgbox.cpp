// Message boxes: MessageBox goes through the seam; the real one is the
// toolkit's message box, run while the program's queue keeps moving.
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include "platform/user/seams.h"
#include "platform/user/window_internal.h"

namespace {

QMessageBox::Icon iconOf(UINT type) {
    switch (type & 0xF0) {
        case MB_ICONHAND:
            return QMessageBox::Critical;
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        case MB_ICONEXCLAMATION:
            return QMessageBox::Warning;
        case MB_ICONASTERISK:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

// The buttons of each MB_ kind, with their answers, in the platform's order.
std::vector<std::pair<const char*, int>> buttonsOf(UINT type) {
    switch (type & 0x0F) {
        case MB_OKCANCEL:
            return {{"OK", IDOK}, {"Cancel", IDCANCEL}};
        case MB_ABORTRETRYIGNORE:
            return {{"&Abort", IDABORT}, {"&Retry", IDRETRY}, {"&Ignore", IDIGNORE}};
        case MB_YESNOCANCEL:
            return {{"&Yes", IDYES}, {"&No", IDNO}, {"Cancel", IDCANCEL}};
        case MB_YESNO:
            return {{"&Yes", IDYES}, {"&No", IDNO}};
        case MB_RETRYCANCEL:
            return {{"&Retry", IDRETRY}, {"Cancel", IDCANCEL}};
        default:
            return {{"OK", IDOK}};
    }
}

}  // namespace

int showRealMessageBox(const MessageBoxShown& shown) {
    QWidget* parent = isLiveWindow(shown.owner) ? shown.owner->widget->window() : nullptr;
    QMessageBox box(iconOf(shown.type), fromProgramText(shown.caption.c_str()), fromProgramText(shown.text.c_str()),
                    QMessageBox::NoButton, parent);
    std::vector<std::pair<QAbstractButton*, int>> answers;
    auto buttons = buttonsOf(shown.type);
    for (size_t i = 0; i < buttons.size(); ++i) {
        QPushButton* b = box.addButton(QString::fromLatin1(buttons[i].first), QMessageBox::AcceptRole);
        answers.emplace_back(b, buttons[i].second);
        if (i == ((shown.type & MB_DEFBUTTON2) ? 1u : 0u)) box.setDefaultButton(b);
    }
    ForeignModalLoop loop;
    box.exec();
    for (const auto& [button, answer] : answers) {
        if (box.clickedButton() == button) return answer;
    }
    // Closed without a button: Cancel where there is one, else the only answer.
    for (const auto& [button, answer] : answers) {
        if (answer == IDCANCEL) return answer;
    }
    return answers.size() == 1 ? answers.front().second : IDCANCEL;
}

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    MessageBoxShown shown{owner, text ? text : "", caption ? caption : "Error", type};
    return askMessageBox(shown);
}
