// MAIN_MENU: File and View. Thing mode is active at start, so its item
// carries the check mark.
#include "editor/resources/resource_ids.h"
#include "editor/resources/resources.h"
#include "platform/user/resources.h"
#include "platform/user/user.h"

namespace {

// The trailing empty braces are the list of child items, which only popup() fills. Flags other
// than MF_STRING are passed for an item that starts out checked.
MenuItemTemplate item(const char* text, int id, UINT flags = MF_STRING) {
    return {text, static_cast<UINT>(id), flags, {}};
}

MenuItemTemplate separator() { return {"", 0, MF_SEPARATOR, {}}; }

// The id is 0 because choosing a popup opens its items and sends no command of its own. The list
// is taken by value so that it can be moved into the template.
MenuItemTemplate popup(const char* text, std::vector<MenuItemTemplate> items) {
    return {text, 0, MF_POPUP, std::move(items)};
}

}  // namespace

// MF_CHECKED sets only the initial mark; the template does nothing to move it later.
void registerMainMenu() {
    registerMenuResource(
        "MAIN_MENU",
        MenuTemplate{{
            popup("&File", {item("&New", cmNew), item("&Open...", cmOpen), item("&Save", cmSave),
                            item("Save &as...", cmSaveAs), separator(), item("E&xit", cmExit)}),
            popup("&View", {item("&Thing Editor", cmThingMode, MF_CHECKED), item("&Vertex Editor", cmVertexMode),
                            item("&Linedef Editor", cmLinedefMode), item("&Sector Editor", cmSectorMode), separator(),
                            item("Wad Statistics...", cmWadStatistics), item("&About Box...", cmAboutBox)}),
        }});
}
