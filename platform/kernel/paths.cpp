// The Windows directory and DOS-style paths over the POSIX file system.

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/kernel/ascii.h"
#include "platform/kernel/kernel.h"

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string currentDirectory() {
    std::error_code error;
    const auto path = std::filesystem::current_path(error);
    return error ? std::string(".") : path.string();
}

std::string userHome() {
    std::string home = environment("HOME");
    if (home.empty()) {
        if (const passwd* user = ::getpwuid(::getuid())) home = user->pw_dir;
    }
    return home;
}

// $KIVEDIT_HOME, else $XDG_CONFIG_HOME/kivedit, else ~/.config/kivedit, made
// absolute and without a trailing slash (the platform names its folders so).
std::string windowsDirectory() {
    std::string home = environment("KIVEDIT_HOME");
    if (home.empty()) {
        std::string config = environment("XDG_CONFIG_HOME");
        if (config.empty() || config[0] != '/') config = userHome() + "/.config";  // XDG ignores relative values
        home = config + "/kivedit";
    }
    if (home[0] != '/') home = currentDirectory() + "/" + home;
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    return home;
}

std::string joinPath(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

bool entryExists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// The entry of `folder` whose name equals `name` ignoring case; of several,
// the first in byte order, so the choice does not depend on the folder's
// order. Empty when there is none.
std::string entryIgnoringCase(const std::string& folder, const std::string& name) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return {};
    std::string found;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view candidate(entry->d_name);
        if (equalsIgnoringCase(candidate, name) && (found.empty() || candidate < found)) found = candidate;
    }
    ::closedir(dir);
    return found;
}

std::vector<std::string> componentsOf(std::string_view path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// A path inside a drive folder: "." goes and ".." stops at the drive's root,
// as on the platform, so no DOS path leads out of the Windows directory.
std::vector<std::string> withinDrive(char drive, const std::vector<std::string>& parts) {
    std::vector<std::string> kept{std::string(1, asciiUpper(drive))};
    for (const auto& part : parts) {
        if (part == "..") {
            if (kept.size() > 1) kept.pop_back();
        } else if (part != ".") {
            kept.push_back(part);
        }
    }
    return kept;
}

// Walks `parts` down from the existing folder `path`, taking for each name
// that does not exist as written the entry that matches it ignoring case.
std::string matchComponents(std::string path, const std::vector<std::string>& parts) {
    bool matching = true;
    for (const auto& part : parts) {
        std::string next = joinPath(path, part);
        if (matching && !entryExists(next)) {
            const std::string entry = entryIgnoringCase(path, part);
            if (entry.empty()) {
                matching = false;  // the rest is a name to be created
            } else {
                next = joinPath(path, entry);
            }
        }
        path = std::move(next);
    }
    return path;
}

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::string resolveDosPath(const std::string& dosPath) {
    if (dosPath.empty()) return {};
    std::string path = dosPath;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.size() >= 2 && path[1] == ':' && isAsciiLetter(path[0])) {
        return matchComponents(windowsDirectory(), withinDrive(path[0], componentsOf(path.substr(2))));
    }
    if (dosPath[0] == '\\') return matchComponents(windowsDirectory(), withinDrive('C', componentsOf(path)));
    if (path[0] == '/') return matchComponents("/", componentsOf(path));
    return matchComponents(currentDirectory(), componentsOf(path));
}

UINT GetWindowsDirectory(LPSTR buffer, UINT size) {
    const std::string folder = windowsDirectory();
    std::error_code ignored;  // a folder that cannot be made shows when a file in it is opened
    std::filesystem::create_directories(folder, ignored);
    const auto length = static_cast<UINT>(folder.size());
    if (!buffer || size <= length) {
        if (buffer && size > 0) buffer[0] = '\0';
        return length + 1;
    }
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
    return length;
}
