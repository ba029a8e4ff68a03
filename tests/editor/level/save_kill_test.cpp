#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <thread>

#include "editor/level/level.h"
#include "editor/level/level_edit.h"
#include "editor/level/load_level.h"
#include "editor/level/write_pwad.h"
#include "tests/support/wad_builder.h"

namespace {

// A level big enough that a save takes a while: many records and a node
// lump of a few megabytes.
void writeBigLevel(const std::string& path) {
    LevelRecords r;
    for (int i = 0; i < 20000; ++i) {
        const auto v = static_cast<int16_t>(i);
        r.things.push_back({v, static_cast<int16_t>(-v), 90, 3001, 7});
        r.vertexes.push_back({v, v});
    }
    r.linedefs = std::vector<Linedef>(20000, Linedef{0, 1, 1, 0, 0, 0, -1});
    r.sidedefs = std::vector<Sidedef>(20000, Sidedef{0, 0, "-", "-", "BRICK1", 0});
    r.sectors = std::vector<Sector>(2000, Sector{0, 128, "FLAT5", "CEIL3_5", 160, 0, 0});
    WadBuilder wad;
    addLevel(wad, "MAP01", r);
    std::vector<uint8_t> blockmap(4 << 20);
    for (size_t i = 0; i < blockmap.size(); ++i) blockmap[i] = static_cast<uint8_t>(i * 7);
    wad.lump("BLOCKMAP2", blockmap);
    wad.writeTo(path);
}

pid_t startHelper(const std::string& source, const std::string& target) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl(SAVE_KILL_HELPER, SAVE_KILL_HELPER, source.c_str(), target.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

// Removes what a SIGKILL may leave: temporaries of the writer.
int removeTemporaries(const std::string& folder) {
    int removed = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        if (e.path().filename().string().rfind(".kivsave-", 0) == 0) removed += std::filesystem::remove(e.path());
    }
    return removed;
}

std::vector<std::string> folderNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The helper saves the level again and again, alternating between two
// versions, and is stopped by a signal at a random moment. Whatever the
// moment, the target holds the complete old file or one complete new
// version. A target with one link is replaced: TERM, INT and HUP remove the
// temporary, SIGKILL may leave it. A target with a second hard link is
// written in place: TERM, INT and HUP wait for the save to end (SIGKILL
// there could leave a mixed file, which is why it is not tried).
TEST(SaveKillTest, StoppedSaveLeavesOldOrNewFileWholeAndNoTemporary) {
    TempDir dir;
    const std::string source = dir.file("big.wad"), folder = dir.file("out"), target = folder + "/target.wad";
    std::filesystem::create_directory(folder);
    writeBigLevel(source);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(loadLevel(source, {}).loaded);
    ASSERT_FALSE(writePwad(dir.file("a.wad")));
    const auto firstSave =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    addThing(-1, 0, 0);
    ASSERT_FALSE(writePwad(dir.file("b.wad")));
    resetLevel();
    const std::vector<uint8_t> versionA = readFileBytes(dir.file("a.wad")), versionB = readFileBytes(dir.file("b.wad"));
    const std::vector<uint8_t> old{'P', 'W', 'A', 'D', 0, 0, 0, 0, 12, 0, 0, 0};

    const struct {
        int signal;
        bool inPlace;
        int runs;
    } plans[] = {{SIGKILL, false, 16}, {SIGTERM, false, 6}, {SIGINT, false, 6}, {SIGHUP, false, 6},
                 {SIGTERM, true, 6},   {SIGINT, true, 6},   {SIGHUP, true, 6}};
    std::mt19937 random(4);
    // Stops from the helper's start to well past its first save, however
    // fast this machine is just now.
    const int first = static_cast<int>(firstSave.count());
    std::uniform_int_distribution<int> delayMs(first / 2, std::max(150, 5 * first / 2));
    int newByKind[2] = {0, 0};  // replaced, in place
    for (const auto& plan : plans) {
        SCOPED_TRACE(std::string(strsignal(plan.signal)) + (plan.inPlace ? ", in place" : ", replaced"));
        int oldKept = 0, newWritten = 0, leftBehind = 0;
        for (int run = 0; run < plan.runs; ++run) {
            std::filesystem::remove_all(folder);
            std::filesystem::create_directory(folder);
            writeFileBytes(target, old);
            if (plan.inPlace) std::filesystem::create_hard_link(target, folder + "/other.wad");
            const pid_t pid = startHelper(source, target);
            ASSERT_GT(pid, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
            ::kill(pid, plan.signal);
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == plan.signal)
                << "the helper did not end by the signal, status " << status;
            const std::vector<uint8_t> now = readFileBytes(target);
            if (now == old) {
                ++oldKept;
            } else {
                ASSERT_TRUE(now == versionA || now == versionB)
                    << "run " << run << ": a file of " << now.size() << " bytes";
                ++newWritten;
            }
            if (plan.signal == SIGKILL) leftBehind += removeTemporaries(folder);
            const std::vector<std::string> expected = plan.inPlace ? std::vector<std::string>{"other.wad", "target.wad"}
                                                                   : std::vector<std::string>{"target.wad"};
            ASSERT_EQ(folderNames(folder), expected) << "run " << run;
            if (plan.inPlace) {
                EXPECT_EQ(readFileBytes(folder + "/other.wad"), now);
            }
        }
        newByKind[plan.inPlace] += newWritten;
        std::printf("%s%s: %d left the old file, %d a new one, %d temporaries left\n", strsignal(plan.signal),
                    plan.inPlace ? " (in place)" : "", oldKept, newWritten, leftBehind);
    }
    // Most stops land in the middle of some save; some before the first one.
    EXPECT_GT(newByKind[0], 0);
    EXPECT_GT(newByKind[1], 0);
}

}  // namespace
