// The output does not depend on the number of threads that evaluate the
// partition candidates.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/nodes/scripted_front_end.h"
#include "tests/support/game_data.h"
#include "tests/support/levels.h"

namespace {

// Builds with $PEX11_THREADS set to `threads`, then restores it.
std::vector<uint8_t> buildWithThreads(const std::vector<uint8_t>& wad, const char* threads) {
    const char* before = std::getenv("PEX11_THREADS");
    const std::string saved = before ? before : "";
    setenv("PEX11_THREADS", threads, 1);
    std::vector<uint8_t> out = buildWad(wad).output;
    if (before)
        setenv("PEX11_THREADS", saved.c_str(), 1);
    else
        unsetenv("PEX11_THREADS");
    return out;
}

// The largest Freedoom level, whose big lists are searched on all threads,
// and a middle-sized one, whose first division leaves a few lists that the
// threads then take from one pool: each count shares other divisions.
TEST(ThreadsTest, SameBytesAtEveryThreadCount) {
    for (const char* level : {"MAP12", "MAP11"}) {
        const auto wad = extractLevelPwad(gameDataPath("freedoom2.wad"), level);
        const auto one = buildWithThreads(wad, "1");
        ASSERT_FALSE(one.empty()) << level;
        for (const char* threads : {"2", "3", "4", "7"})
            EXPECT_EQ(buildWithThreads(wad, threads), one) << level << " on " << threads << " threads";
    }
}

}  // namespace
