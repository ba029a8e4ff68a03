// bsp_check INPUT.wad OUTPUT.wad: checks a node builder's output for the
// level in INPUT and prints the report. Exit code 0 when it passes, 1 when it
// fails, 2 on a usage or file error.
// bsp_check --summary OUTPUT.wad: prints how many of each the built level
// holds, the line kept beside the golden hashes.
#include <cstdio>
#include <cstring>
#include <exception>

#include "tests/support/bsp/bsp_checker.h"
#include "tests/support/wad_builder.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bsp_check INPUT.wad OUTPUT.wad | bsp_check --summary OUTPUT.wad\n");
        return 2;
    }
    try {
        if (std::strcmp(argv[1], "--summary") == 0) {
            std::printf("%s\n", builtLevelSummary(readBuiltLevel(readFileBytes(argv[2]))).c_str());
            return 0;
        }
        const BspReport report = checkBuiltPwad(readFileBytes(argv[1]), readFileBytes(argv[2]));
        std::fputs(report.text().c_str(), stdout);
        return report.ok() ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bsp_check: %s\n", e.what());
        return 2;
    }
}
