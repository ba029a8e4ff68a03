#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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

void removeTemporaries(const std::string& folder, const std::string& keep) {
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().filename().string().rfind(keep + ".tmp-", 0) == 0) std::filesystem::remove(e.path());
}

// The helper saves the level again and again, alternating between two
// versions; it is killed with SIGKILL at random moments. Whatever the moment,
// the target holds the complete old file or one complete new version.
TEST(SaveKillTest, KilledSaveLeavesOldOrNewFileWhole) {
    TempDir dir;
    const std::string source = dir.file("big.wad"), target = dir.file("target.wad");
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

    std::mt19937 random(4);
    // Kills from the helper's start to well past its first save, however
    // fast this machine is just now.
    std::uniform_int_distribution<int> delayMs(0, std::max(150, 4 * static_cast<int>(firstSave.count())));
    int oldKept = 0, newWritten = 0;
    for (int run = 0; run < 30; ++run) {
        writeFileBytes(target, old);
        const pid_t pid = startHelper(source, target);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the helper ended by itself, status " << status;
        const std::vector<uint8_t> now = readFileBytes(target);
        if (now == old) {
            ++oldKept;
        } else {
            ASSERT_TRUE(now == versionA || now == versionB)
                << "run " << run << ": a file of " << now.size() << " bytes";
            ++newWritten;
        }
        removeTemporaries(dir.path(), "target.wad");
    }
    // Most kills land in the middle of some save; some before the first one.
    EXPECT_GT(newWritten, 0);
    std::printf("kills: %d left the old file, %d a new one\n", oldKept, newWritten);
}

}  // namespace
