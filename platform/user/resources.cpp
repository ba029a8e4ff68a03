// The resource registry: one list per resource type, searched by name.
#include "platform/user/resources.h"

#include <strings.h>

#include <utility>

// Keeps registered dialogs, menus, icons and bitmaps in memory and finds them by number or text. A
// ResourceName settles which kind of name it is, and its comparison serves both adding and
// finding. Lookups return pointers into the lists, good only until the next registration of that
// type or a reset.
ResourceName::ResourceName(LPCSTR name) {
    // Tested first, since null would otherwise pass as the number 0.
    if (name == nullptr) return;
    if (IS_INTRESOURCE(name)) {
        number = static_cast<int>(reinterpret_cast<uintptr_t>(name));
    } else {
        text = name;
    }
}

bool ResourceName::operator==(const ResourceName& other) const {
    // A number never equals a text: 101 and "101" are different names.
    if (number >= 0 || other.number >= 0) return number == other.number;
    return strcasecmp(text.c_str(), other.text.c_str()) == 0;
}

namespace {

template <class Resource>
struct Registry {
    std::vector<std::pair<ResourceName, Resource>> entries;

    void add(const ResourceName& name, Resource resource) {
        for (auto& [key, value] : entries) {
            if (key == name) {
                // Registering a name again replaces its resource, so keys stay unique.
                value = std::move(resource);
                return;
            }
        }
        entries.emplace_back(name, std::move(resource));
    }
    const Resource* find(const ResourceName& name) const {
        for (const auto& [key, value] : entries) {
            if (key == name) return &value;
        }
        return nullptr;
    }
};

// One list per type, so a dialog and a menu may share a name.
Registry<DialogTemplate> dialogs;
Registry<MenuTemplate> menus;
Registry<ImageResource> icons;
Registry<ImageResource> bitmaps;

}  // namespace

void registerDialogResource(const ResourceName& name, DialogTemplate dialog) { dialogs.add(name, std::move(dialog)); }
void registerMenuResource(const ResourceName& name, MenuTemplate menu) { menus.add(name, std::move(menu)); }
void registerIconResource(const ResourceName& name, ImageResource icon) { icons.add(name, std::move(icon)); }
void registerBitmapResource(const ResourceName& name, ImageResource bitmap) { bitmaps.add(name, std::move(bitmap)); }

const DialogTemplate* findDialogResource(const ResourceName& name) { return dialogs.find(name); }
const MenuTemplate* findMenuResource(const ResourceName& name) { return menus.find(name); }
const ImageResource* findIconResource(const ResourceName& name) { return icons.find(name); }
const ImageResource* findBitmapResource(const ResourceName& name) { return bitmaps.find(name); }

// Menus already built by LoadMenu are separate copies and stay.
void resetResources() {
    dialogs.entries.clear();
    menus.entries.clear();
    icons.entries.clear();
    bitmaps.entries.clear();
}
