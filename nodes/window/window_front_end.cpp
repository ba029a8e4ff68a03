#include "nodes/window/window_front_end.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/kernel/kernel.h"
#include "platform/user/commdlg.h"
#include "platform/user/textwin.h"
#include "platform/user/user.h"

namespace {

constexpr char filterList[] = "Patch WAD file(*.WAD)|*.WAD|All files(*.*)|*.*|";
// Close is the seventh item of the system menu.
constexpr UINT closeItemPosition = 6;
// Room for any path the file system takes. A buffer of 256 bytes made the
// dialog refuse a longer path, which then counted as no name: the output went
// to "tmp.wad" instead of the file chosen.
constexpr size_t nameBufferSize = 4096;

}  // namespace

// The list is kept with "|" for readability; the dialogs want each part
// ended by a NUL and the whole by an empty part, which the final "|" and the
// array's own NUL give.
WindowFrontEnd::WindowFrontEnd() {
    static_assert(sizeof filterList < sizeof filters_);
    std::copy(std::begin(filterList), std::end(filterList), filters_.begin());
    std::replace(filters_.begin(), filters_.end(), '|', '\0');
}

void WindowFrontEnd::writeOutput(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

void WindowFrontEnd::flushOutput() { std::fflush(stdout); }

void WindowFrontEnd::showIdentity() {
    HWND window = textWindowHandle();
    SetWindowText(window, "Pex 1.1 for Windows");
    SendMessage(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(LoadIcon(programInstance(), pexIconName)));
}

FrontEnd::MemoryFigures WindowFrontEnd::memoryFigures() { return {GetFreeSpace(0), GlobalCompact(0)}; }

// A Close clicked while the run pumped no messages is still waiting in the
// toolkit: it is dropped before Close is enabled, as every Close made
// during the run is.
void WindowFrontEnd::setCloseEnabled(bool enabled) {
    if (enabled) textWindowDropPendingClose();
    EnableMenuItem(GetSystemMenu(textWindowHandle(), FALSE), closeItemPosition,
                   MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
}

void WindowFrontEnd::setBusy(bool busy) {
    if (busy) {
        cursorBeforeBusy_ = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    } else {
        SetCursor(cursorBeforeBusy_);
    }
}

std::optional<std::string> WindowFrontEnd::askFileName(bool save) {
    char name[nameBufferSize];
    name[0] = '\0';
    OPENFILENAME dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = nullptr;
    dialog.lpstrFilter = filters_.data();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name;
    dialog.nMaxFile = sizeof name;
    dialog.Flags = save ? OFN_OVERWRITEPROMPT : OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    const BOOL chosen = save ? GetSaveFileName(&dialog) : GetOpenFileName(&dialog);
    if (!chosen) return std::nullopt;
    return std::string(name);
}

std::optional<std::string> WindowFrontEnd::inputName() { return askFileName(false); }

void WindowFrontEnd::alert() { MessageBeep(MB_ICONEXCLAMATION); }

std::optional<std::string> WindowFrontEnd::outputName() { return askFileName(true); }

void WindowFrontEnd::pumpMessages() { textWindowPumpMessages(); }

// A key typed while the run went on also ends the wait, as the platform's
// keyboard buffer keeps it.
void WindowFrontEnd::finish(int) {
    setCloseEnabled(true);
    print("Press any key to quit...");
    flushOutput();
    textWindowReadKey();
}
