// Built-in libraries: LoadLibrary finds a registered name instead of a file.

#include "platform/kernel/ascii.h"
#include "platform/kernel/kernel_state.h"

namespace {

// The file name a library is known by: the last component of the path, in
// upper case, with ".DLL" added when it has no extension (as the platform's
// loader does).
std::string libraryName(std::string_view path) {
    const size_t cut = path.find_last_of("\\/:");
    if (cut != std::string_view::npos) path.remove_prefix(cut + 1);
    std::string name = upperCase(trimBlanks(path));
    if (name.find('.') == std::string::npos) name += ".DLL";
    return name;
}

BuiltinLibrary* findByName(const std::string& name) {
    for (auto& library : builtinLibraries) {
        if (library.name == name) return &library;
    }
    return nullptr;
}

BuiltinLibrary* findByHandle(HINSTANCE handle) {
    for (auto& library : builtinLibraries) {
        if (libraryHandle(library) == handle) return &library;
    }
    return nullptr;
}

}  // namespace

void registerBuiltinLibrary(LPCSTR name, LibraryInitialise initialise, LibraryTerminate terminate) {
    if (!name) return;
    const std::string key = libraryName(name);
    BuiltinLibrary* library = findByName(key);
    if (!library) library = &builtinLibraries.emplace_back(BuiltinLibrary{key});
    library->initialise = initialise;
    library->terminate = terminate;
}

HINSTANCE LoadLibrary(LPCSTR name) {
    if (!name) return nullptr;
    BuiltinLibrary* library = findByName(libraryName(name));
    if (!library) return nullptr;
    const HINSTANCE handle = libraryHandle(*library);
    if (library->loadCount == 0 && library->initialise && !library->initialise(handle)) return nullptr;
    ++library->loadCount;
    return handle;
}

void FreeLibrary(HINSTANCE handle) {
    BuiltinLibrary* library = findByHandle(handle);
    if (!library || library->loadCount == 0) return;
    if (--library->loadCount == 0 && library->terminate) library->terminate(handle);
}
