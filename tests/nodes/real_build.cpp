/*
 * Runs child programs for the tests and spreads work over threads. A build writes the level and an
 * answers file into the temporary directory, feeds the answers to pex11 as standard input, and
 * reads the built WAD back only if the exit code is 0. File names all derive from the caller's
 * `name`, so builds running at once in one directory need different names.
 */
#include "tests/nodes/real_build.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

extern char** environ;

namespace {

// Our environment with the given NAME=value entries put in.
std::vector<std::string> mergedEnvironment(const std::vector<std::string>& extra) {
    std::vector<std::string> env(extra);
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // The '=' stays in the name, so that an extra "HOME=x" replaces "HOME=/root" but not
        // "HOMEPAGE=y".
        const std::string name = entry.substr(0, entry.find('=') + 1);
        const bool replaced =
            std::any_of(extra.begin(), extra.end(), [&](const std::string& x) { return x.rfind(name, 0) == 0; });
        if (!replaced) env.push_back(entry);
    }
    return env;
}

// The pointers borrow the strings' own buffers, so `strings` must outlive the result and stay
// unchanged. The closing null marks the end of the list for posix_spawn.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (std::string& s : strings) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

}  // namespace

ProcessResult runProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                         const std::string& inputPath, const std::string& outputPath, std::chrono::seconds limit) {
    ProcessResult result;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, inputPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Must follow the open of 1: error output then shares that open file and its offset, so the
    // two streams don't overwrite each other.
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    std::vector<std::string> args(argv), env = mergedEnvironment(environment);
    pid_t pid = 0;
    // posix_spawn returns the error number itself rather than setting errno, and doesn't search
    // PATH.
    const int failed = posix_spawn(&pid, args[0].c_str(), &files, nullptr, pointers(args).data(), pointers(env).data());
    posix_spawn_file_actions_destroy(&files);
    if (failed) {
        result.output = args[0] + ": " + std::strerror(failed);
        return result;
    }
    result.started = true;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            result.timedOut = true;
            kill(pid, SIGKILL);
            // Reaps the killed child and fills `status`, so a timed-out run normally ends with
            // signal SIGKILL and exitCode still -1.
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    const auto bytes = readFileBytes(outputPath);
    result.output.assign(bytes.begin(), bytes.end());
    return result;
}

std::string writeBuildAnswers(const std::vector<uint8_t>& input, const TempDir& dir, const std::string& name) {
    const std::string in = dir.file(name + ".wad"), answers = dir.file(name + ".answers");
    writeFileBytes(in, input);
    const std::string lines = in + "\n" + dir.file(name + "-built.wad") + "\n";
    writeFileBytes(answers, std::vector<uint8_t>(lines.begin(), lines.end()));
    return answers;
}

Pex11Build buildWithPex11(const std::vector<uint8_t>& input, const TempDir& dir, const std::string& name) {
    const std::string answers = writeBuildAnswers(input, dir, name), out = dir.file(name + "-built.wad");
    const ProcessResult run = runProcess({KIV_PEX11}, {}, answers, dir.file(name + ".log"), std::chrono::seconds(300));
    Pex11Build build;
    // Also covers a run that never started, timed out or died of a signal, since exitCode is then
    // still -1.
    if (run.exitCode != 0) {
        build.error = "pex11 " +
                      (run.timedOut ? std::string("timed out") : "ended with " + std::to_string(run.exitCode)) + ":\n" +
                      run.output.substr(run.output.size() > 2000 ? run.output.size() - 2000 : 0);
        return build;
    }
    build.output = readFileBytes(out);
    return build;
}

std::string levelFileName(const RealLevel& level) {
    return level.wad.substr(0, level.wad.find('.')) + "-" + level.level;
}

void forEachInParallel(size_t count, unsigned threads, const std::function<void(size_t)>& work) {
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < std::max(1u, threads); ++t)
        pool.emplace_back([&] {
            // Each index goes to exactly one thread. With count 3 and two threads, `next` ends at
            // 5, as each thread draws one index too many before it stops.
            for (size_t i = next++; i < count; i = next++) work(i);
        });
    // The threads use `next`, `count` and `work` by reference, so all must end before this
    // returns.
    for (std::thread& t : pool) t.join();
}

unsigned coreCount() {
    // The cores this process may run on, which a CI runner or taskset limits.
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0) return static_cast<unsigned>(std::max(1, CPU_COUNT(&cores)));
    // hardware_concurrency may return 0 when the count is unknown.
    return std::max(1u, std::thread::hardware_concurrency());
}
