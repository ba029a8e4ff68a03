/*
 * Carries one build from the start-up report to the saved file. The stages pass their results on
 * through process-wide tables: loading fills them, the tree is built from the segs made of them,
 * and the output is laid out before its file is created. A run ends by an exception, which the
 * entry function turns into an exit code.
 */
#include "nodes/run.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <new>
#include <string>
#include <utility>

#include "nodes/input.h"
#include "nodes/output.h"
#include "nodes/partition.h"
#include "nodes/segs.h"
#include "nodes/tables.h"
#include "nodes/tree.h"
#include "nodes/worker_pool.h"

namespace {

void printStartUp(FrontEnd& ui) {
    char directory[PATH_MAX] = "";
    // A failed getcwd leaves the array's contents undefined, so it is made an empty string again
    // before it is printed.
    if (!::getcwd(directory, sizeof directory)) directory[0] = '\0';
    print("DOOM node builder v1.1. Builds the nodes, blockmap and reject table of a level.\n");
    print("Part of the kivedit level tools.\n\n");
    ui.showIdentity();
    print(
        "Thanks to everyone who worked out and wrote down the formats of the\n"
        "game's levels and WAD files, and to the makers of the free levels\n"
        "on which this program was tested.\n\n");
    print("Current directory\t\t%s\n", directory);
    const FrontEnd::MemoryFigures memory = ui.memoryFigures();
    print("Total memory available\t\t%lu\n", static_cast<unsigned long>(memory.total));
    if (memory.largestBlock) print("Largest memory block\t\t%lu\n", static_cast<unsigned long>(*memory.largestBlock));
}

void loadLevel(const std::string& inputName) {
    openInput(inputName);
    loadThings();
    loadLinedefs();
    loadVertexes();
    loadSidedefs();
    loadSectors();
    checkReferences();
}

// One thread per 1,024 segs: below that, a thread's start and its share of
// the waits cost more than the candidates it takes (measured against 512 and
// 2,048 over the 100 Freedoom levels).
constexpr size_t segsPerThread = 1024;

void buildLevel() {
    SegList all = createSegs();
    // One seg has no line to divide the level by; none has no map at all.
    if (all.size() < 2)
        fatalError("The level has %lu segs; at least 2 are needed", static_cast<unsigned long>(all.size()));
    // A small level is built before extra threads would have started.
    const auto enoughWork = static_cast<int>(1 + all.size() / segsPerThread);
    // The quotient rounds down: 1,023 segs ask for 1 thread, 5,000 for 5, and
    // partitionThreadCount() caps the figure.
    partitionWorkers = std::make_unique<WorkerPool>(std::min(partitionThreadCount(), enoughWork));
    // Taken here because buildNode below is handed the list by move.
    mapBounds = boundingBox(all);
    print("\nMap goes from X (%d,%d) Y (%d,%d)\n", mapBounds.left, mapBounds.right, mapBounds.bottom, mapBounds.top);
    const int32_t root = buildNode(std::move(all));
    print("\n%lu NODES created, with %lu SSECTORS.", static_cast<unsigned long>(buildNodes.size()),
          static_cast<unsigned long>(subsectors.size()));
    numberNodes(root);
}

void run(FrontEnd& ui) {
    printStartUp(ui);
    ui.setCloseEnabled(false);
    const auto inputName = ui.inputName();
    // finish throws, so from here on the name is present.
    if (!inputName) finish(exitNormal);
    ui.setBusy(true);
    loadLevel(*inputName);
    ui.setBusy(false);
    buildLevel();
    layOutOutput();
    ui.alert();
    const std::string outputName = ui.outputName().value_or("tmp.wad");
    OutputFile out;
    if (!out.create(outputName, outputLayout.fileSize)) {
        print("\nError: Could not open output PWAD file %s", outputName.c_str());
        finish(exitNormal);
    }
    ui.setBusy(true);
    writeOutput(out);
    ui.setBusy(false);
    print("\bCompleted blockmap building and saved PWAD as %s\n", outputName.c_str());
    finish(exitNormal);
}

}  // namespace

int runNodeBuilder(FrontEnd& ui) {
    resetNodeTables();
    resetOutputLayout();
    resetServices();
    // Has to follow resetServices, which sets this pointer to null; print and finish write through
    // it.
    frontEnd = &ui;
    int code = exitNormal;
    try {
        // Two levels are needed: fatalError throws RunEnded from inside the bad_alloc handler, and
        // a second handler on the same try would not catch that.
        try {
            run(ui);
        } catch (const std::bad_alloc&) {
            fatalError("Out of memory");
        }
    } catch (const RunEnded& ended) {
        code = ended.exitCode;
    }
    // Reached after a normal end and a fatal error alike: the pool goes with its run, and no
    // pointer to the caller's front end stays behind.
    partitionWorkers.reset();
    frontEnd = nullptr;
    return code;
}
