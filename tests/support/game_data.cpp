/*
 * Joins the folder and the WAD name and throws at once if nothing exists there; an empty
 * FREEDOOM_DIR counts as unset.
 */
#include "tests/support/game_data.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

std::string gameDataPath(const std::string& wadName) {
    const char* dir = std::getenv("FREEDOOM_DIR");
    const std::string path = std::string(dir && *dir ? dir : "/usr/share/games/doom") + "/" + wadName;
    if (!std::filesystem::exists(path)) throw std::runtime_error("game data missing: " + path);
    return path;
}
