// The real program where the system refuses it threads: with a thread's
// stack (the size of the stack limit) larger than the limit on its address
// space, it builds the level on the one thread it has, to the same bytes,
// instead of aborting.
#include <gtest/gtest.h>

#include <chrono>

#include "tests/nodes/real_build.h"
#include "tests/support/game_data.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#elif defined(__has_feature)
constexpr bool sanitized = __has_feature(address_sanitizer);
#else
constexpr bool sanitized = false;
#endif

TEST(RealLimits, ThreadsRefusedBuildOnTheOnesStarted) {
    if (sanitized) GTEST_SKIP() << "the sanitizer's shadow memory needs more address space than the limit";
    const std::vector<uint8_t> input = extractLevelPwad(gameDataPath("freedoom2.wad"), "MAP12");
    TempDir dir;
    const Pex11Build unlimited = buildWithPex11(input, dir, "unlimited");
    ASSERT_EQ(unlimited.error, "");
    const std::string in = dir.file("limited.wad"), out = dir.file("limited-built.wad"), answers = dir.file("answers");
    writeFileBytes(in, input);
    const std::string lines = in + "\n" + out + "\n";
    writeFileBytes(answers, std::vector<uint8_t>(lines.begin(), lines.end()));
    // The level needs about 6 MB; each thread would take 1 GB.
    const ProcessResult run = runProcess({"/usr/bin/prlimit", "--stack=1073741824", "--as=67108864", KIV_PEX11},
                                         {"PEX11_THREADS=8"}, answers, dir.file("log"), std::chrono::seconds(60));
    ASSERT_TRUE(run.started) << run.output;
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.signal, 0) << run.output.substr(run.output.size() > 500 ? run.output.size() - 500 : 0);
    EXPECT_EQ(run.exitCode, 0) << run.output.substr(run.output.size() > 500 ? run.output.size() - 500 : 0);
    EXPECT_EQ(readFileBytes(out), unlimited.output);
}

}  // namespace
