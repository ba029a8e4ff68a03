/*
 * Builds the configuration path, then moves settings between that file and the shell's globals.
 * locateConfiguration must run first, because the other two functions use the configPath it sets.
 */
#include "editor/shell/config.h"

#include <string>
#include <vector>

#include "editor/settings/shell_state.h"
#include "editor/view/button_bar.h"
#include "platform/kernel/kernel.h"

// Each row points at the live variable, so reading fills it in place and writing takes its value
// at that moment. A new setting needs an int16_t variable and a larger array count.
const std::array<ConfigKey, 7> configKeys{{
    {"GridSnap", &gridSnap, defaultGridSnap},
    {"GridSize", &gridSize, defaultGridSize},
    {"ShowState", &showState, defaultShowState},
    {"MainX", &mainRect.left, defaultMainRect.left},
    {"MainY", &mainRect.top, defaultMainRect.top},
    {"MainRight", &mainRect.right, defaultMainRect.right},
    {"MainBottom", &mainRect.bottom, defaultMainRect.bottom},
}};

void locateConfiguration() {
    // With no buffer the call only returns the size needed; the second call fetches the text.
    const UINT needed = GetWindowsDirectory(nullptr, 0);
    std::vector<char> directory(needed + 1);
    GetWindowsDirectory(directory.data(), static_cast<UINT>(directory.size()));
    configPath = std::string(directory.data()) + "\\KIVEDIT.INI";
}

void readConfiguration() {
    // Paths are held whole: a directory of any length gives a usable game path.
    std::vector<char> directory(4096);
    GetPrivateProfileString(configSection, "DoomDirectory", defaultGameDirectory, directory.data(),
                            static_cast<int>(directory.size()), configPath.c_str());
    gameDirectory = directory.data();
    gameWadPath = gameDirectory + "\\DOOM2.WAD";
    // Values are narrowed to 16 bits without a range check, so 40000 arrives as -25536. A mainRect
    // read here can be inverted or off the screen until fitOnScreen corrects it.
    for (const ConfigKey& key : configKeys)
        *key.value =
            static_cast<int16_t>(GetPrivateProfileInt(configSection, key.name, key.defaultValue, configPath.c_str()));
}

void writeConfiguration() {
    for (const ConfigKey& key : configKeys)
        WritePrivateProfileString(configSection, key.name, std::to_string(*key.value).c_str(), configPath.c_str());
}
