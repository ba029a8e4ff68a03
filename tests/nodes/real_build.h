// Running the node builder and the engine from the real-level tests: a child
// process with its input and output in files and a time limit, pex11 on one
// level, and work spread over threads.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/levels.h"
#include "tests/support/wad_builder.h"

struct ProcessResult {
    bool started = false;
    bool timedOut = false;
    int exitCode = -1;   // when it exited by itself
    int signal = 0;      // when a signal ended it
    std::string output;  // standard output and error together
};

// Runs argv[0] (a path) with `environment` added to ours (NAME=value each,
// replacing ours of the same name), standard input from `inputPath`, and
// kills it once `limit` has passed.
ProcessResult runProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                         const std::string& inputPath, const std::string& outputPath, std::chrono::seconds limit);

// pex11 on a one-level PWAD; the output's bytes, or an empty result with the
// reason in `error`.
struct Pex11Build {
    std::vector<uint8_t> output;
    std::string error;
};
Pex11Build buildWithPex11(const std::vector<uint8_t>& input, const TempDir& dir, const std::string& name);

// Writes `input` as NAME.wad in `dir` and pex11's answers for building it
// into NAME-built.wad as NAME.answers; returns the answers' path.
std::string writeBuildAnswers(const std::vector<uint8_t>& input, const TempDir& dir, const std::string& name);

// A file name for a level: "freedoom1-E1M1".
std::string levelFileName(const RealLevel& level);

// Calls work(0) to work(count - 1) on `threads` threads.
void forEachInParallel(size_t count, unsigned threads, const std::function<void(size_t)>& work);

// Threads for work that keeps a core busy: every core there is.
unsigned coreCount();
