// The real program under limits on its address space and its threads'
// stacks: it builds the level on the threads it can have, to the same bytes,
// instead of aborting or running out of memory.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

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

// Builds freedoom2 MAP12 with pex11 run through prlimit with `limits`, and
// expects the bytes of a build without them.
void expectSameBytesUnder(const std::vector<std::string>& limits, const std::string& threads) {
    const std::vector<uint8_t> input = extractLevelPwad(gameDataPath("freedoom2.wad"), "MAP12");
    TempDir dir;
    const Pex11Build unlimited = buildWithPex11(input, dir, "unlimited");
    ASSERT_EQ(unlimited.error, "");
    const std::string answers = writeBuildAnswers(input, dir, "limited");
    std::vector<std::string> argv{"/usr/bin/prlimit"};
    argv.insert(argv.end(), limits.begin(), limits.end());
    argv.push_back(KIV_PEX11);
    const ProcessResult run =
        runProcess(argv, {"PEX11_THREADS=" + threads}, answers, dir.file("log"), std::chrono::seconds(60));
    ASSERT_TRUE(run.started) << run.output;
    ASSERT_FALSE(run.timedOut);
    const std::string tail = run.output.substr(run.output.size() > 500 ? run.output.size() - 500 : 0);
    EXPECT_EQ(run.signal, 0) << tail;
    EXPECT_EQ(run.exitCode, 0) << tail;
    EXPECT_EQ(readFileBytes(dir.file("limited-built.wad")), unlimited.output);
}

// Eight threads asked for; each would take 1 GB of an address space of 64 MB
// (the level needs about 6 MB).
TEST(RealLimits, ThreadsRefusedBuildOnTheOnesStarted) {
    if (sanitized) GTEST_SKIP() << "the sanitizer's shadow memory needs more address space than the limit";
    expectSameBytesUnder({"--stack=1073741824", "--as=67108864"}, "8");
}

// The default thread count under 32 MB of address space: eight threads'
// stacks and heaps would not leave the level room.
TEST(RealLimits, AddressSpaceLimitTakesFewerThreads) {
    if (sanitized) GTEST_SKIP() << "the sanitizer's shadow memory needs more address space than the limit";
    expectSameBytesUnder({"--as=33554432"}, "");
}

}  // namespace
