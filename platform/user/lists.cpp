// The list controls: drop-down list combo boxes ("COMBOBOX") and list boxes
// ("LISTBOX"). Both answer the same set of list messages through one
// handler over a small interface to their widget. Combo boxes start without
// a selection, keep it through inserts, and report CBN_SELCHANGE only for a
// choice of the user; list boxes report LBN_SELCHANGE and LBN_DBLCLK when
// they have LBS_NOTIFY.
#include <strings.h>

#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <cstring>

#include "platform/user/window_internal.h"

namespace {

// Serves both controls through one path. comboProc or listBoxProc wraps the widget in a
// short-lived StringList adapter, listControlProc has listOpOf translate the message number into a
// ListOp, and handleList carries it out. The entries, their data and the selection live in the
// widget, so the adapters hold no state of their own. The adapters block the widget's signals
// while they insert, remove or select, and so the parent hears through sendCommand of the user's
// choices and not of the program's. Sorted lists are ordered by listCompare, which ranks other
// characters before digits and digits before letters.
int characterRank(unsigned char c, int* value) {
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
    *value = c;
    // Bytes above 127, accented letters among them, fall through to rank 0 and so sort before the
    // digits.
    if (c >= 'a' && c <= 'z') return 2;
    if (c >= '0' && c <= '9') return 1;
    return 0;
}

}  // namespace

// Negative, zero or positive as `a` sorts before, with or after `b`; letters ignore case. Digits
// compare one by one and not as numbers, so "a10" comes before "a9".
int listCompare(const char* a, const char* b) {
    for (;; ++a, ++b) {
        // A string that is the beginning of the other sorts first: for "ab" and "abc" this gives 0
        // - 1 = -1.
        if (*a == '\0' || *b == '\0') return (*a != '\0') - (*b != '\0');
        int va, vb;
        int ra = characterRank(static_cast<unsigned char>(*a), &va);
        int rb = characterRank(static_cast<unsigned char>(*b), &vb);
        if (ra != rb) return ra - rb;
        if (va != vb) return va - vb;
    }
}

namespace {

// The index arguments are not checked by the implementations. handleList makes sure they are in
// range before it calls text, remove, data or setData, and any new caller has to do the same.
struct StringList {
    virtual ~StringList() = default;
    virtual int count() const = 0;
    virtual QString text(int i) const = 0;
    virtual void insert(int i, const QString& text) = 0;
    virtual void remove(int i) = 0;
    virtual void clear() = 0;
    virtual LPARAM data(int i) const = 0;
    virtual void setData(int i, LPARAM data) = 0;
    virtual int current() const = 0;
    virtual void setCurrent(int i) = 0;  // -1: no selection; never notifies
};

// Borrows the combo box and does not own it; an instance lasts for one message.
class ComboList : public StringList {
public:
    explicit ComboList(QComboBox* combo) : combo_(combo) {}
    int count() const override { return combo_->count(); }
    QString text(int i) const override { return combo_->itemText(i); }
    void insert(int i, const QString& text) override {
        QSignalBlocker quiet(combo_);
        // Has to be read before the insertion, which may change it. A selection that does exist
        // stays on its entry: with entry 2 selected, an insert at 0 makes it entry 3.
        bool none = combo_->currentIndex() < 0;
        combo_->insertItem(i, text, QVariant::fromValue<qlonglong>(0));
        if (none) combo_->setCurrentIndex(-1);  // the toolkit selects the first item put into an empty box
    }
    void remove(int i) override {
        QSignalBlocker quiet(combo_);
        combo_->removeItem(i);
    }
    void clear() override {
        QSignalBlocker quiet(combo_);
        combo_->clear();
    }
    // The data travels as a 64-bit integer, wide enough for a pointer stored in an LPARAM.
    LPARAM data(int i) const override { return static_cast<LPARAM>(combo_->itemData(i).toLongLong()); }
    void setData(int i, LPARAM data) override { combo_->setItemData(i, QVariant::fromValue<qlonglong>(data)); }
    int current() const override { return combo_->currentIndex(); }
    void setCurrent(int i) override {
        QSignalBlocker quiet(combo_);
        combo_->setCurrentIndex(i);
    }

private:
    QComboBox* combo_;
};

class ListBoxList : public StringList {
public:
    explicit ListBoxList(QListWidget* list) : list_(list) {}
    int count() const override { return list_->count(); }
    QString text(int i) const override { return list_->item(i)->text(); }
    void insert(int i, const QString& text) override {
        QSignalBlocker quiet(list_);
        auto* item = new QListWidgetItem(text);
        item->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(0));
        // The list widget takes ownership of the item here.
        list_->insertItem(i, item);
    }
    void remove(int i) override {
        QSignalBlocker quiet(list_);
        // takeItem hands the item back to the caller, so it must be deleted here.
        delete list_->takeItem(i);
    }
    void clear() override {
        QSignalBlocker quiet(list_);
        list_->clear();
    }
    LPARAM data(int i) const override { return static_cast<LPARAM>(list_->item(i)->data(Qt::UserRole).toLongLong()); }
    void setData(int i, LPARAM data) override {
        list_->item(i)->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(data));
    }
    int current() const override {
        auto* item = list_->currentItem();
        // The toolkit keeps the current item apart from the selection, and an item can have the
        // keyboard position without being selected. Such an item does not count as a selection.
        return item != nullptr && item->isSelected() ? list_->row(item) : -1;
    }
    void setCurrent(int i) override {
        QSignalBlocker quiet(list_);
        if (i < 0) {
            // Both are reset, because the current item and the selection are separate.
            list_->clearSelection();
            list_->setCurrentRow(-1);
        } else {
            // In single selection mode this selects the row as well as making it current.
            list_->setCurrentRow(i);
        }
    }

private:
    QListWidget* list_;
};

// The list messages, the same for both controls.
enum class ListOp {
    add,
    insert,
    remove,
    reset,
    count,
    getCurrent,
    setCurrent,
    getText,
    getTextLength,
    find,
    findExact,
    select,
    getData,
    setData,
    // Not a list message; listControlProc then handles it itself.
    none
};

struct ListMessage {
    UINT combo, listBox;
    ListOp op;
};

// Pairs each operation's two message numbers. A new operation needs a row here, a ListOp and a
// case in handleList.
constexpr ListMessage listMessages[] = {
    {CB_ADDSTRING, LB_ADDSTRING, ListOp::add},
    {CB_INSERTSTRING, LB_INSERTSTRING, ListOp::insert},
    {CB_DELETESTRING, LB_DELETESTRING, ListOp::remove},
    {CB_RESETCONTENT, LB_RESETCONTENT, ListOp::reset},
    {CB_GETCOUNT, LB_GETCOUNT, ListOp::count},
    {CB_GETCURSEL, LB_GETCURSEL, ListOp::getCurrent},
    {CB_SETCURSEL, LB_SETCURSEL, ListOp::setCurrent},
    {CB_GETLBTEXT, LB_GETTEXT, ListOp::getText},
    {CB_GETLBTEXTLEN, LB_GETTEXTLEN, ListOp::getTextLength},
    {CB_FINDSTRING, LB_FINDSTRING, ListOp::find},
    {CB_FINDSTRINGEXACT, LB_FINDSTRINGEXACT, ListOp::findExact},
    {CB_SELECTSTRING, LB_SELECTSTRING, ListOp::select},
    {CB_GETITEMDATA, LB_GETITEMDATA, ListOp::getData},
    {CB_SETITEMDATA, LB_SETITEMDATA, ListOp::setData},
};

// Just the column of the asking control is compared, so a combo box does not react to a list box's
// message number.
ListOp listOpOf(UINT message, bool combo) {
    for (const ListMessage& m : listMessages) {
        if ((combo ? m.combo : m.listBox) == message) return m.op;
    }
    return ListOp::none;
}

// Where a new string goes in a sorted list: after every entry that does not
// sort after it, so equal strings keep the order they were added in.
int sortedPosition(const StringList& list, const QByteArray& text) {
    // Binary search: entries before `low` sort at or before the text, those from `high` on sort
    // after it. For "B" in a, b, b, c the middle 2 moves low to 3, the middle 3 moves high to 3,
    // and the answer is 3, behind both equal entries. The list has to be in order already.
    int low = 0, high = list.count();
    while (low < high) {
        int mid = (low + high) / 2;
        if (listCompare(toProgramText(list.text(mid)).constData(), text.constData()) <= 0) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return low;
}

// Searches after `start` to the end, then from the top up to `start`;
// -1 searches the whole list. Letters ignore case.
int findString(const StringList& list, int start, const char* wanted, bool exact) {
    int n = list.count();
    if (n == 0) return -1;
    // A start outside the list counts as -1, a search from the top.
    if (start < -1 || start >= n) start = -1;
    size_t length = strlen(wanted);
    for (int step = 1; step <= n; ++step) {
        // With 4 entries and start 2 the order is 3, 0, 1, 2: the start entry is tried last, so
        // repeating a search from the last hit steps through all matches.
        int i = (start + step) % n;
        QByteArray text = toProgramText(list.text(i));
        // Without `exact` the wanted text need only begin the entry, and an empty one matches the
        // first entry tried.
        bool match =
            exact ? strcasecmp(text.constData(), wanted) == 0 : strncasecmp(text.constData(), wanted, length) == 0;
        if (match) return i;
    }
    return -1;
}

LRESULT handleList(StringList& list, ListOp op, bool sorted, WPARAM wParam, LPARAM lParam) {
    constexpr LRESULT err = -1;  // CB_ERR and LB_ERR
    // Goes through a signed type so that a WPARAM of -1 arrives as -1.
    int index = static_cast<int>(static_cast<intptr_t>(wParam));
    bool valid = index >= 0 && index < list.count();
    // Meaningful for the operations that pass text; for setData the same parameter is a plain
    // value and must not be read through this pointer.
    const char* text = reinterpret_cast<const char*>(lParam);
    switch (op) {
        case ListOp::add: {
            QByteArray bytes(text ? text : "");
            // Sorting applies to this operation alone; an insert goes to the place it names even
            // in a sorted list.
            int at = sorted ? sortedPosition(list, bytes) : list.count();
            list.insert(at, fromProgramText(bytes));
            return at;
        }
        case ListOp::insert: {
            // -1 means the end, and an index equal to the count is allowed too, as it also
            // appends.
            int at = index == -1 ? list.count() : index;
            if (at < 0 || at > list.count()) return err;
            list.insert(at, fromProgramText(text ? text : ""));
            return at;
        }
        case ListOp::remove:
            if (!valid) return err;
            list.remove(index);
            return list.count();
        case ListOp::reset:
            list.clear();
            return 0;
        case ListOp::count:
            return list.count();
        case ListOp::getCurrent:
            return list.current() >= 0 ? list.current() : err;
        case ListOp::setCurrent:
            // An index out of range clears the selection and answers with an error. Clearing it on
            // purpose with -1 therefore returns -1 as well.
            list.setCurrent(valid ? index : -1);
            return valid ? index : err;
        case ListOp::getText: {
            if (!valid || text == nullptr) return err;
            QByteArray bytes = toProgramText(list.text(index));
            // Copies the terminator too: "abc" takes 4 bytes and returns 3. No size is passed, so
            // the caller must provide room for the getTextLength answer plus one.
            memcpy(reinterpret_cast<char*>(lParam), bytes.constData(), static_cast<size_t>(bytes.size()) + 1);
            return bytes.size();
        }
        case ListOp::getTextLength:
            // Counts bytes of the program's encoding, the same as getText copies, and not the
            // toolkit's characters.
            return valid ? toProgramText(list.text(index)).size() : err;
        case ListOp::find:
        case ListOp::findExact: {
            int found = findString(list, index, text ? text : "", op == ListOp::findExact);
            return found >= 0 ? found : err;
        }
        case ListOp::select: {
            int found = findString(list, index, text ? text : "", false);
            // When nothing matches, the old selection stays.
            if (found >= 0) list.setCurrent(found);
            return found >= 0 ? found : err;
        }
        case ListOp::getData:
            return valid ? list.data(index) : err;
        case ListOp::setData:
            if (!valid) return err;
            list.setData(index, lParam);
            return TRUE;
        case ListOp::none:
            break;
    }
    return 0;
}

// `size` includes the terminator: "hello" into 4 bytes gives "hel" and returns 3. With no
// selection the result is an empty string.
LRESULT copyCurrentText(const StringList& list, WPARAM size, LPARAM buffer) {
    char* out = reinterpret_cast<char*>(buffer);
    if (out == nullptr || size == 0) return 0;
    QByteArray bytes = list.current() >= 0 ? toProgramText(list.text(list.current())) : QByteArray();
    size_t n = std::min<size_t>(static_cast<size_t>(bytes.size()), size - 1);
    memcpy(out, bytes.constData(), n);
    out[n] = '\0';
    return static_cast<LRESULT>(n);
}

LRESULT listControlProc(HWND window, StringList& list, bool combo, bool sorted, UINT message, WPARAM wParam,
                        LPARAM lParam) {
    ListOp op = listOpOf(message, combo);
    if (op != ListOp::none) return handleList(list, op, sorted, wParam, lParam);
    switch (message) {
        case WM_SETTEXT:
            return combo ? -1 : TRUE;  // a drop-down list has no text of its own
        case WM_GETTEXT:
            return copyCurrentText(list, wParam, lParam);
        case WM_GETTEXTLENGTH:
            return list.current() >= 0 ? toProgramText(list.text(list.current())).size() : 0;
        case WM_GETDLGCODE:
            // Leaves the arrow keys to the control, so that they move its selection and not the
            // dialog's focus. Tab, Enter and Esc are not asked for and still work the dialog.
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        default:
            return controlDefault(window, message, wParam, lParam);
    }
}

LRESULT comboProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The cast relies on createComboWidget being the widget maker registered for this class;
    // listBoxProc depends on createListBoxWidget in the same way.
    auto* combo = static_cast<QComboBox*>(window->widget);
    if (message == WM_CREATE) {
        // The template's height is that of the dropped list; the box itself
        // is one line high.
        combo->resize(combo->width(), combo->sizeHint().height());
        return 0;
    }
    ComboList list(combo);
    return listControlProc(window, list, true, (window->style & CBS_SORT) != 0, message, wParam, lParam);
}

LRESULT listBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ListBoxList list(static_cast<QListWidget*>(window->widget));
    return listControlProc(window, list, false, (window->style & LBS_SORT) != 0, message, wParam, lParam);
}

// A closed drop-down list ignores the wheel: turning it over a property
// editor must not rewrite the value shown.
class DropDownList : public QComboBox {
public:
    explicit DropDownList(QWidget* parent) : QComboBox(parent) {}

protected:
    // An ignored event goes on to the parent widget, so a scrolling area around the box can still
    // use it.
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

QWidget* createComboWidget(HWND, QWidget* parent) {
    auto* combo = new DropDownList(parent);
    combo->setEditable(false);
    // Focus by Tab and by click, but not by the wheel.
    combo->setFocusPolicy(Qt::StrongFocus);
    // `activated` is the user's choice; a change the program makes is silent.
    QObject::connect(combo, &QComboBox::activated, combo,
                     [combo] { sendCommand(windowOfWidget(combo), CBN_SELCHANGE); });
    return combo;
}

QWidget* createListBoxWidget(HWND window, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setVerticalScrollBarPolicy((window->style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // Without this style nothing is connected and the parent gets no notification at all.
    if (window->style & LBS_NOTIFY) {
        // Fires for mouse and keyboard alike. A parent that answers by setting the selection
        // through a message does not start another round, since setCurrent blocks the signals.
        QObject::connect(list, &QListWidget::itemSelectionChanged, list,
                         [list] { sendCommand(windowOfWidget(list), LBN_SELCHANGE); });
        QObject::connect(list, &QListWidget::itemDoubleClicked, list,
                         [list] { sendCommand(windowOfWidget(list), LBN_DBLCLK); });
    }
    return list;
}

}  // namespace

// Must run before a dialog with these controls is built, because createControls fails the whole
// dialog on an unknown class.
void registerListControls() {
    registerBuiltInClass({"COMBOBOX", 0, comboProc, nullptr, nullptr, nullptr, "", createComboWidget, true});
    registerBuiltInClass(
        {"LISTBOX", CS_DBLCLKS, listBoxProc, nullptr, nullptr, nullptr, "", createListBoxWidget, true});
}
