// Menus: trees of items loaded from menu resources, shown as the toolkit's
// menu bar of a window. A chosen command is posted as WM_COMMAND with the
// item's id (notification 0, no control). Check marks and graying follow
// the items at once. The system menu is a menu of its own per window; its
// Close item decides whether the close box closes the window.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <algorithm>

#include "platform/user/resources.h"
#include "platform/user/window_internal.h"

namespace {

// Builds menu trees on the heap from templates and mirrors them in toolkit actions. The item flags
// are the truth and the widgets only their picture: the program changes flags, and syncAction
// copies them to the action while there is one. This list holds a handle from newMenu until its
// deletion, and the calls that take a menu look it up here before following it. Attaching fills in
// the action pointers; detaching clears them, then frees the tree.
std::vector<HMENU> menus;  // every live menu, popups included

// Compares addresses only and never follows the handle, so a handle already destroyed can be
// tested too.
bool isLiveMenu(HMENU menu) { return menu != nullptr && std::find(menus.begin(), menus.end(), menu) != menus.end(); }

HMENU newMenu() {
    auto* menu = new HMENU__;
    menus.push_back(menu);
    return menu;
}

HMENU buildMenu(const std::vector<MenuItemTemplate>& items) {
    HMENU menu = newMenu();
    for (const MenuItemTemplate& t : items) {
        MenuItem item;
        item.text = t.text;
        item.id = t.id;
        item.flags = t.flags;
        // Each popup is a full menu with its own entry in the live list, so GetSubMenu can hand it
        // out as a handle.
        if (t.flags & MF_POPUP) item.popup = buildMenu(t.popup);
        menu->items.push_back(item);
    }
    return menu;
}

// Frees popups before the menu that points to them. The menu must be live, as it is followed at
// once.
void destroyMenuTree(HMENU menu) {
    for (MenuItem& item : menu->items) {
        if (item.popup != nullptr) destroyMenuTree(item.popup);
    }
    menus.erase(std::remove(menus.begin(), menus.end(), menu), menus.end());
    delete menu;
}

// The item, by position in this menu or by command anywhere below it.
MenuItem* findItem(HMENU menu, UINT item, UINT flags) {
    // A position counts separators and popups too, and never reaches into a popup.
    if (flags & MF_BYPOSITION) return item < menu->items.size() ? &menu->items[item] : nullptr;
    for (MenuItem& entry : menu->items) {
        if (entry.popup != nullptr) {
            // Depth first, so with duplicate ids the first in reading order wins. A popup entry
            // itself is never matched by id.
            if (MenuItem* found = findItem(entry.popup, item, flags)) return found;
        } else if (!(entry.flags & MF_SEPARATOR) && entry.id == item) {
            return &entry;
        }
    }
    return nullptr;
}

void syncAction(const MenuItem& item) {
    if (item.action == nullptr) return;
    item.action->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
    bool checked = (item.flags & MF_CHECKED) != 0;
    // An action is checkable only while its item is checked, so clearing the mark turns it back
    // into a plain command.
    item.action->setCheckable(checked);
    item.action->setChecked(checked);
}

void fillMenu(HWND window, QMenu* target, HMENU menu) {
    for (MenuItem& item : menu->items) {
        if (item.flags & MF_SEPARATOR) {
            item.action = target->addSeparator();
        } else if (item.popup != nullptr) {
            QMenu* popup = target->addMenu(fromProgramText(item.text.c_str()));
            fillMenu(window, popup, item.popup);
            item.action = popup->menuAction();
        } else {
            item.action = target->addAction(fromProgramText(item.text.c_str()));
            UINT id = item.id;
            // The handler keeps this address, so menu->items must not grow or shrink while the
            // action exists: a reallocation would move the item.
            MenuItem* self = &item;
            // The action is also the context object, so the connection ends with it. Clicking a
            // checked item makes the toolkit clear the mark; the handler restores it from the
            // flags before the command is posted.
            QObject::connect(item.action, &QAction::triggered, item.action, [window, id, self] {
                syncAction(*self);  // the toolkit toggled the mark; the program decides it
                PostMessage(window, WM_COMMAND, id, 0);
            });
        }
        syncAction(item);
    }
}

void forgetActions(HMENU menu) {
    for (MenuItem& item : menu->items) {
        item.action = nullptr;
        if (item.popup != nullptr) forgetActions(item.popup);
    }
}

}  // namespace

void attachMenu(HWND window, HMENU menu) {
    if (!isLiveMenu(menu) || window->parent != nullptr) return;
    detachMenu(window);
    window->menu = menu;
    menu->window = window;
    auto* bar = new QMenuBar(window->widget);
    for (MenuItem& item : menu->items) {
        if (item.popup != nullptr) {
            QMenu* popup = bar->addMenu(fromProgramText(item.text.c_str()));
            fillMenu(window, popup, item.popup);
            item.action = popup->menuAction();
        } else if (!(item.flags & MF_SEPARATOR)) {
            // Separators get no action at the top level, unlike in fillMenu; syncAction passes
            // over an item without one.
            item.action = bar->addAction(fromProgramText(item.text.c_str()));
            UINT id = item.id;
            QObject::connect(item.action, &QAction::triggered, item.action,
                             [window, id] { PostMessage(window, WM_COMMAND, id, 0); });
        }
        syncAction(item);
    }
    bar->show();
    // Placed again because the frame now holds a bar.
    placeClientInFrame(window);
}

// A window's menus go with it, as on the platform.
void detachMenu(HWND window) {
    // resetMenus can free menus that a window still points to, hence the check before following
    // the pointer.
    if (window->menu != nullptr && isLiveMenu(window->menu)) {
        forgetActions(window->menu);
        destroyMenuTree(window->menu);
    }
    window->menu = nullptr;
    // Direct children only, so a menu bar deeper in the widget tree is left alone.
    if (auto* bar = window->widget->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        bar->hide();
        bar->deleteLater();
        // Deletion waits for the event loop, since a handler of the bar may still be running.
        // Dropping the parent takes it out of the window now, so a later search can't find it
        // again.
        bar->setParent(nullptr);
    }
    if (window->systemMenu != nullptr && isLiveMenu(window->systemMenu)) destroyMenuTree(window->systemMenu);
    window->systemMenu = nullptr;
}

HMENU createSystemMenu() {
    HMENU menu = newMenu();
    const std::pair<const char*, UINT> items[] = {{"&Restore", SC_RESTORE},   {"&Move", SC_MOVE},
                                                  {"&Size", SC_SIZE},         {"Mi&nimize", SC_MINIMIZE},
                                                  {"Ma&ximize", SC_MAXIMIZE}, {"", 0},
                                                  {"&Close", SC_CLOSE}};
    for (const auto& [text, id] : items) {
        MenuItem item;
        item.text = text;
        item.id = id;
        // Id 0 in the table marks the separator.
        item.flags = id == 0 ? MF_SEPARATOR : 0;
        menu->items.push_back(item);
    }
    return menu;
}

// A system menu not yet asked for can't have been changed, so Close counts as enabled. After
// EnableMenuItem(GetSystemMenu(w, FALSE), SC_CLOSE, MF_GRAYED) this gives false; GetSystemMenu(w,
// TRUE) drops that menu and it gives true again.
bool systemCloseEnabled(HWND window) {
    if (!(window->style & WS_SYSMENU)) return false;
    if (window->systemMenu == nullptr) return true;
    MenuItem* close = findItem(window->systemMenu, SC_CLOSE, MF_BYCOMMAND);
    return close == nullptr || !(close->flags & (MF_GRAYED | MF_DISABLED));
}

void resetMenus() {
    // Popups are in the list themselves, so walking the trees here would free them twice.
    for (HMENU menu : std::vector<HMENU>(menus)) delete menu;
    menus.clear();
}

// The name converts to a ResourceName, number or text. Each call builds a new tree, so changes to
// one menu don't reach the template or other copies.
HMENU LoadMenu(HINSTANCE, LPCSTR name) {
    const MenuTemplate* menu = findMenuResource(name);
    return menu ? buildMenu(menu->items) : nullptr;
}

BOOL DestroyMenu(HMENU menu) {
    if (!isLiveMenu(menu)) return FALSE;
    // Only the menu set on a window takes this path, which removes its bar along with the tree.
    if (menu->window != nullptr && isLiveWindow(menu->window) && menu->window->menu == menu) {
        detachMenu(menu->window);
        return TRUE;
    }
    destroyMenuTree(menu);
    return TRUE;
}

HMENU GetMenu(HWND window) { return isLiveWindow(window) ? window->menu : nullptr; }

BOOL SetMenu(HWND window, HMENU menu) {
    if (!isLiveWindow(window) || window->parent != nullptr) return FALSE;
    if (menu == nullptr) {
        detachMenu(window);
        placeClientInFrame(window);
    } else {
        attachMenu(window, menu);
    }
    return TRUE;
}

BOOL DrawMenuBar(HWND window) { return isLiveWindow(window) && window->menu != nullptr ? TRUE : FALSE; }

HMENU GetSubMenu(HMENU menu, int position) {
    // The sign is tested before the cast, which would turn -1 into a huge position.
    if (!isLiveMenu(menu) || position < 0 || static_cast<size_t>(position) >= menu->items.size()) return nullptr;
    return menu->items[static_cast<size_t>(position)].popup;
}

int GetMenuItemCount(HMENU menu) { return isLiveMenu(menu) ? static_cast<int>(menu->items.size()) : -1; }

// Returns the old mark: checking an unchecked item gives 0, checking it again gives MF_CHECKED. An
// item not found gives all bits set.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    MenuItem* entry = isLiveMenu(menu) ? findItem(menu, item, flags) : nullptr;
    if (entry == nullptr) return static_cast<DWORD>(-1);
    DWORD previous = entry->flags & MF_CHECKED;
    entry->flags = (entry->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    syncAction(*entry);
    return previous;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    MenuItem* entry = isLiveMenu(menu) ? findItem(menu, item, flags) : nullptr;
    if (entry == nullptr) return -1;
    BOOL previous = static_cast<BOOL>(entry->flags & (MF_GRAYED | MF_DISABLED));
    // Both bits are replaced together, so flags with neither of them enable the item.
    entry->flags = (entry->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    syncAction(*entry);
    return previous;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    MenuItem* entry = isLiveMenu(menu) ? findItem(menu, item, flags) : nullptr;
    if (entry == nullptr) return static_cast<UINT>(-1);
    UINT state = entry->flags & (MF_CHECKED | MF_GRAYED | MF_DISABLED | MF_SEPARATOR | MF_POPUP);
    // The item count goes above the low byte: a popup of five items with only MF_POPUP set gives
    // 0x0510.
    if (entry->popup != nullptr) state |= static_cast<UINT>(entry->popup->items.size()) << 8;
    return state;
}

HMENU GetSystemMenu(HWND window, BOOL revert) {
    if (!isLiveWindow(window)) return nullptr;
    if (revert) {
        if (window->systemMenu != nullptr) destroyMenuTree(window->systemMenu);
        window->systemMenu = nullptr;
        return nullptr;
    }
    // Created on first request and kept, so later calls return the same handle with the program's
    // changes.
    if (window->systemMenu == nullptr) window->systemMenu = createSystemMenu();
    return window->systemMenu;
}
