#include "editor/shell/file_commands.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "editor/level/level.h"
#include "editor/level/load_level.h"
#include "editor/level/write_pwad.h"
#include "editor/settings/editor_messages.h"
#include "editor/settings/error_box.h"
#include "editor/settings/shell_state.h"
#include "platform/kernel/kernel.h"
#include "platform/user/commdlg.h"

namespace {

const char* const gameWadRefusal =
    "Arrghhh! Don't save to your DOOM wad file you dick! You won't be able to play Doom if you do this.";

const char* const noLevelToSave = "There is no level to save. Open a level or start a new one first.";

// Both dialogs offer WAD files first, then every file.
constexpr char wadFilters[] = "Data files (*.wad)\0*.wad\0All files (*.*)\0*.*\0";

// Room for a long path: the dialogs cut nothing a file system allows.
constexpr DWORD pathRoom = 4096;

// The three property editors that follow the current objects reload them.
void refreshEditors() {
    SendMessage(thingEditorWindow, UM_REFRESH, 0, 0);
    SendMessage(sectorEditorWindow, UM_REFRESH, 0, 0);
    SendMessage(linedefEditorWindow, UM_REFRESH, 0, 0);
}

void setTitle(HWND window, const std::string& name) { SetWindowText(window, ("Kiv Edit - " + name).c_str()); }

void showIfAny(HWND window, const std::optional<std::string>& message) {
    if (message) showError(window, *message);
}

struct OpenChoice {
    std::string path;
    std::string name;  // without its directory
};

// The settings both file dialogs share: owned by the main window, WAD files
// first, the chosen path into `file`.
OPENFILENAME wadFileDialog(HWND window, std::vector<char>& file) {
    OPENFILENAME dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = window;
    dialog.lpstrFilter = wadFilters;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    return dialog;
}

std::optional<OpenChoice> askFileToOpen(HWND window) {
    std::vector<char> file(pathRoom, '\0');
    std::vector<char> title(pathRoom, '\0');
    OPENFILENAME dialog = wadFileDialog(window, file);
    dialog.lpstrFileTitle = title.data();
    dialog.nMaxFileTitle = pathRoom;
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    if (!GetOpenFileName(&dialog)) return std::nullopt;
    return OpenChoice{file.data(), title.data()};
}

std::optional<std::string> askFileToSave(HWND window) {
    std::vector<char> file(pathRoom, '\0');
    currentFileName.copy(file.data(), pathRoom - 1);
    OPENFILENAME dialog = wadFileDialog(window, file);
    dialog.lpstrDefExt = "WAD";
    dialog.Flags = OFN_PATHMUSTEXIST;
    if (!GetSaveFileName(&dialog)) return std::nullopt;
    return std::string(file.data());
}

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// A path from a file dialog is a path of this system, used exactly as
// returned: matching it by letter case could write another, existing file.
void writeLevel(HWND window, const std::string& path) { showIfAny(window, writePwad(path)); }

}  // namespace

bool isGameWad(const std::string& path) {
    if (sameIgnoringCase(path, gameWadPath)) return true;
    std::error_code failed;
    const std::string gameWad = resolveDosPath(gameWadPath);
    // The path as chosen, and as the DOS rules would read it: a refusal too
    // many never costs a file.
    return std::filesystem::equivalent(path, gameWad, failed) ||
           std::filesystem::equivalent(resolveDosPath(path), gameWad, failed);
}

void newCommand(HWND window) {
    const std::optional<std::string> message = newLevel();
    setTitle(window, "Untitiled");  // the program's own title, misspelling kept letter for letter
    InvalidateRect(window, nullptr, TRUE);
    showIfAny(window, message);
    refreshEditors();
}

void openCommand(HWND window) {
    const std::optional<OpenChoice> choice = askFileToOpen(window);
    if (!choice) return;
    const LoadResult result = loadLevel(choice->path, chooseLevel);
    if (result.loaded) refreshEditors();
    showIfAny(window, result.message);
    // The title names the file even when no level came of it.
    setTitle(window, choice->name);
    InvalidateRect(window, nullptr, TRUE);
}

// Without a level (at start-up, or after a cancelled level chooser) a save
// would put an empty file in place of whatever file the user names.
bool refuseWithoutLevel(HWND window) {
    if (level.lumpTotal() > 0) return false;
    showError(window, noLevelToSave);
    return true;
}

void saveCommand(HWND window) {
    if (refuseWithoutLevel(window)) return;
    if (currentFileName.empty()) {
        saveAsCommand(window);
        return;
    }
    writeLevel(window, currentFileName);
}

void saveAsCommand(HWND window) {
    if (refuseWithoutLevel(window)) return;
    const std::optional<std::string> path = askFileToSave(window);
    if (!path) return;
    if (isGameWad(*path)) {
        showError(window, gameWadRefusal);
        currentFileName.clear();
        return;
    }
    currentFileName = *path;
    writeLevel(window, currentFileName);
    setTitle(window, currentFileName);
}
