// make_level_pwad WAD LEVEL OUT [--keep-nodes]: copies one level of a WAD into
// a one-level PWAD with its node lumps emptied (for scripts and benchmarks).
// make_level_pwad --list WAD: prints the WAD's level names, one per line.
#include <cstdio>
#include <cstring>
#include <exception>

#include "tests/support/levels.h"
#include "tests/support/wad_builder.h"

int main(int argc, char** argv) {
    try {
        if (argc == 3 && std::strcmp(argv[1], "--list") == 0) {
            for (const auto& name : levelNames(argv[2])) std::printf("%s\n", name.c_str());
            return 0;
        }
        if (argc == 4 || (argc == 5 && std::strcmp(argv[4], "--keep-nodes") == 0)) {
            writeFileBytes(argv[3], extractLevelPwad(argv[1], argv[2], argc == 5));
            return 0;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_level_pwad: %s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: make_level_pwad WAD LEVEL OUT [--keep-nodes] | make_level_pwad --list WAD\n");
    return 2;
}
