// The standard controls "BUTTON", "EDIT" and "STATIC" on the toolkit's
// widgets. Notifications reach the parent as WM_COMMAND, sent at once:
// BN_CLICKED from a click, EN_CHANGE from every user edit and from every
// text the program sets, even the same text again.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/user/window_internal.h"

namespace {

// Each control is a pair: a create function builds the Qt widget from the window's style and text,
// and a window procedure turns later messages into calls on that widget. Traffic the other way
// starts in a Qt signal or focus event and goes to the parent through sendCommand, with
// windowOfWidget finding the window again. Messages a procedure does not handle go to
// controlDefault. Buttons and static texts keep their text in window->text as well as in the
// widget, while an edit's current text is read from the widget alone.
QString toQt(LPARAM text) { return fromProgramText(reinterpret_cast<const char*>(text)); }

// The size counts the terminating NUL, so at most size - 1 bytes are copied: with size 5, "Hello!"
// arrives as "Hell" and 4 is returned. A null buffer or a size of 0 writes nothing and returns 0.
LRESULT copyText(const QString& text, WPARAM size, LPARAM buffer) {
    QByteArray bytes = toProgramText(text);
    char* out = reinterpret_cast<char*>(buffer);
    if (out == nullptr || size == 0) return 0;
    size_t n = std::min<size_t>(static_cast<size_t>(bytes.size()), size - 1);
    memcpy(out, bytes.constData(), n);
    out[n] = '\0';
    return static_cast<LRESULT>(n);
}

DWORD buttonKind(HWND window) { return window->style & 0x0F; }

// A check box that only the program ticks (BS_CHECKBOX) ignores the click's toggle.
class CheckBox : public QCheckBox {
public:
    CheckBox(QWidget* parent, bool automatic) : QCheckBox(parent), automatic_(automatic) {}

protected:
    // QAbstractButton calls this during a click before it emits clicked, so a BS_CHECKBOX box
    // keeps its state but the parent still gets BN_CLICKED and can answer with BM_SETCHECK.
    void nextCheckState() override {
        if (automatic_) QCheckBox::nextCheckState();
    }

private:
    bool automatic_;
};

class EditField : public QLineEdit {
public:
    explicit EditField(QWidget* parent) : QLineEdit(parent) {}

protected:
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        sendCommand(windowOfWidget(this), EN_SETFOCUS);
    }
    void focusOutEvent(QFocusEvent* event) override {
        QLineEdit::focusOutEvent(event);
        sendCommand(windowOfWidget(this), EN_KILLFOCUS);
    }
};

LRESULT editProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* edit = static_cast<QLineEdit*>(window->widget);
    switch (message) {
        case WM_SETTEXT:
            edit->setText(toQt(lParam));
            // setText does not emit textEdited, the signal createEditWidget listens to, so the
            // notification for a program's change has to be sent here.
            sendCommand(window, EN_CHANGE);
            return TRUE;
        case WM_GETTEXT:
            return copyText(edit->text(), wParam, lParam);
        case WM_GETTEXTLENGTH:
            // Counted in bytes of the program's text, not in QString characters, so it matches
            // what WM_GETTEXT copies; the caller's buffer needs one more for the NUL.
            return toProgramText(edit->text()).size();
        case EM_SETSEL: {
            int length = static_cast<int>(edit->text().size());
            int start = static_cast<int>(static_cast<intptr_t>(wParam));
            int end = static_cast<int>(lParam);
            if (start < 0) {
                edit->deselect();
                return 0;
            }
            // An end of -1 means the end of the text. In a text of 5, start 3 and end -1 select 2
            // characters from 3; start 4 and end 1 come in reverse order and select 3 characters
            // from 1.
            if (end < 0 || end > length) end = length;
            start = std::min(start, length);
            edit->setSelection(std::min(start, end), std::abs(end - start));
            return 0;
        }
        case EM_LIMITTEXT:
            edit->setMaxLength(wParam ? static_cast<int>(wParam) : 32767);
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        default:
            return controlDefault(window, message, wParam, lParam);
    }
}

QWidget* createEditWidget(HWND window, QWidget* parent) {
    auto* edit = new EditField(parent);
    edit->setText(fromProgramText(window->text.c_str()));
    edit->setFrame((window->style & WS_BORDER) != 0);
    edit->setReadOnly((window->style & ES_READONLY) != 0);
    DWORD align = window->style & 0x03;
    edit->setAlignment(align == ES_CENTER ? Qt::AlignCenter : align == ES_RIGHT ? Qt::AlignRight : Qt::AlignLeft);
    // textEdited comes only from the user's edits. With textChanged, WM_SETTEXT would notify twice
    // for a new text: once from the signal and once from editProc.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit] { sendCommand(windowOfWidget(edit), EN_CHANGE); });
    return edit;
}

}  // namespace

LRESULT staticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* label = static_cast<QLabel*>(window->widget);
    switch (message) {
        case WM_SETTEXT:
            window->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
            // For an SS_ICON control the text is the name of its icon resource, as
            // createStaticWidget reads it; putting it in the label would replace the picture.
            if ((window->style & 0x0F) != SS_ICON) {
                std::string shown = (window->style & SS_NOPREFIX) ? window->text : stripMnemonics(window->text);
                label->setText(fromProgramText(shown.c_str()));
            }
            return TRUE;
        case STM_SETICON: {
            HICON previous = window->icon;
            window->icon = reinterpret_cast<HICON>(wParam);
            label->setPixmap(QPixmap::fromImage(iconImage(window->icon)));
            return reinterpret_cast<LRESULT>(previous);
        }
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        default:
            return controlDefault(window, message, wParam, lParam);
    }
}

// Static labels need this because a QLabel without a buddy shows ampersands as they are; button
// texts are passed on whole, since Qt handles the mnemonics there. "&File" gives "File", "R&&D"
// gives "R&D", and a lone ampersand at the very end stays.
std::string stripMnemonics(const std::string& text) {
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;  // "&&" shows one ampersand, "&x" an underlined x
        shown += text[i];
    }
    return shown;
}

LRESULT controlDefault(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_KEYDOWN:
        case WM_KEYUP:
            deliverKeyToWidget(window, message, wParam, lParam);
            return 0;
        case WM_CHAR:
            return 0;  // the widget took the character with its key
        default:
            return DefWindowProc(window, message, wParam, lParam);
    }
}

LRESULT buttonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* button = static_cast<QAbstractButton*>(window->widget);
    switch (message) {
        case WM_SETTEXT:
            window->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
            if (buttonKind(window) == BS_GROUPBOX) {
                static_cast<QGroupBox*>(window->widget)->setTitle(fromProgramText(window->text.c_str()));
            } else {
                button->setText(fromProgramText(window->text.c_str()));
            }
            return TRUE;
        case BM_GETCHECK:
            return button->isCheckable() && button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
        // setChecked does not emit clicked, so a tick set by the program sends no BN_CLICKED.
        case BM_SETCHECK:
            // A two-state box: any value but BST_UNCHECKED ticks it.
            if (button->isCheckable()) button->setChecked(wParam != BST_UNCHECKED);
            return 0;
        case WM_GETDLGCODE:
            switch (buttonKind(window)) {
                case BS_PUSHBUTTON:
                    return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
                case BS_DEFPUSHBUTTON:
                    return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
                case BS_GROUPBOX:
                    return DLGC_STATIC;
                default:
                    return DLGC_BUTTON;
            }
        default:
            return controlDefault(window, message, wParam, lParam);
    }
}

QWidget* createButtonWidget(HWND window, QWidget* parent) {
    QString text = fromProgramText(window->text.c_str());
    DWORD kind = buttonKind(window);
    if (kind == BS_GROUPBOX) return new QGroupBox(text, parent);
    QAbstractButton* button;
    if (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX) {
        button = new CheckBox(parent, kind == BS_AUTOCHECKBOX);
    } else {
        auto* push = new QPushButton(parent);
        push->setDefault(kind == BS_DEFPUSHBUTTON);
        // An auto-default button in a QDialog becomes the default when it gets the focus; with
        // this off, focus alone does not move the default away from the BS_DEFPUSHBUTTON button.
        push->setAutoDefault(false);
        button = push;
    }
    button->setText(text);
    button->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [button] { sendCommand(windowOfWidget(button), BN_CLICKED); });
    return button;
}

QWidget* createStaticWidget(HWND window, QWidget* parent) {
    auto* label = new QLabel(parent);
    // Automatic detection would render a program text that looks like HTML as rich text.
    label->setTextFormat(Qt::PlainText);
    DWORD kind = window->style & 0x0F;
    label->setAlignment((kind == SS_CENTER || kind == SS_ICON) ? Qt::AlignHCenter | Qt::AlignTop
                        : kind == SS_RIGHT                     ? Qt::AlignRight | Qt::AlignTop
                                                               : Qt::AlignLeft | Qt::AlignTop);
    if (kind == SS_ICON) {
        // The program's instance is never null, so LoadIcon does not take this name for a stock
        // icon. If no icon is found the handle is null and the label stays empty.
        window->icon = LoadIcon(programInstance(), window->text.c_str());
        label->setPixmap(QPixmap::fromImage(iconImage(window->icon)));
    } else {
        std::string shown = (window->style & SS_NOPREFIX) ? window->text : stripMnemonics(window->text);
        label->setText(fromProgramText(shown.c_str()));
    }
    return label;
}

void registerStandardControls() {
    registerBuiltInClass({"BUTTON", 0, buttonProc, nullptr, nullptr, nullptr, "", createButtonWidget, true});
    registerBuiltInClass({"EDIT", 0, editProc, nullptr, nullptr, nullptr, "", createEditWidget, true});
    registerBuiltInClass({"STATIC", 0, staticProc, nullptr, nullptr, nullptr, "", createStaticWidget, true});
}
