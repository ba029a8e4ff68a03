// The program's resources as plain data: dialog templates, menus, icons and
// bitmaps. A program registers its resources once at start; LoadMenu,
// LoadIcon, LoadBitmap, CreateDialog and DialogBox find them by name or by
// number (MAKEINTRESOURCE), as the platform's resource loader does.
#pragma once

#include <string>
#include <vector>

#include "platform/win_types.h"

// A resource name: a string (compared without regard to case) or a number.
struct ResourceName {
    std::string text;
    int number = -1;  // >= 0 for a numbered resource

    ResourceName() = default;
    ResourceName(LPCSTR name);  // NOLINT: a string or a MAKEINTRESOURCE number, as the platform takes them
    bool operator==(const ResourceName& other) const;
};

// One control of a dialog template. Positions and sizes are in dialog units.
struct DialogItemTemplate {
    std::string className;  // "BUTTON", "EDIT", "STATIC", "COMBOBOX", "LISTBOX", or a registered class
    int id;
    std::string text;  // for an SS_ICON static: the icon's resource name
    DWORD style;       // WS_CHILD and WS_VISIBLE are implied
    int x, y, cx, cy;
};

struct DialogTemplate {
    std::string caption;
    DWORD style;
    std::string className;  // empty: the standard dialog class
    std::string fontName;   // empty: the system font
    int fontSize;           // points
    int x, y, cx, cy;       // dialog units; the size is that of the client area
    std::vector<DialogItemTemplate> items;
};

struct MenuItemTemplate {
    std::string text;  // "&File"; empty with MF_SEPARATOR
    UINT id;           // command; unused for popups and separators
    UINT flags;        // MF_POPUP, MF_SEPARATOR, MF_CHECKED, MF_GRAYED
    std::vector<MenuItemTemplate> popup;
};

struct MenuTemplate {
    std::vector<MenuItemTemplate> items;
};

// A picture: 8 bits per pixel through a palette, or 24 bits (red, green,
// blue bytes). Rows run from the top, with no padding.
struct ImageResource {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 8;
    std::vector<BYTE> pixels;
    std::vector<COLORREF> palette;  // for 8 bits per pixel
};

void registerDialogResource(const ResourceName& name, DialogTemplate dialog);
void registerMenuResource(const ResourceName& name, MenuTemplate menu);
void registerIconResource(const ResourceName& name, ImageResource icon);
void registerBitmapResource(const ResourceName& name, ImageResource bitmap);

// nullptr when there is no such resource.
const DialogTemplate* findDialogResource(const ResourceName& name);
const MenuTemplate* findMenuResource(const ResourceName& name);
const ImageResource* findIconResource(const ResourceName& name);
const ImageResource* findBitmapResource(const ResourceName& name);

// Tests: forgets every registered resource.
void resetResources();
