// run_timed [-i INPUT] [-o OUTPUT] COMMAND...: runs COMMAND once, its standard
// input read from INPUT and its output (standard output and error) written to
// OUTPUT (both default: /dev/null), and prints "WALL_US CPU_US PEAK_KB EXIT":
// the wall time from its start to its end, the CPU time of all its threads
// (user and system), its peak resident memory, and its exit status (128 + the
// signal when a signal ended it).
//
// The benchmarks time every builder through this, so that a run costs what
// starting, running and ending the builder costs and nothing of the script's
// own (a `date` started before and after each run cost 1.5 to 2 ms a run on
// the benchmark machine, as much as a whole small level takes to build).
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

extern char** environ;

namespace {

long long microseconds(const timespec& t) { return t.tv_sec * 1000000LL + t.tv_nsec / 1000; }
long long microseconds(const timeval& t) { return t.tv_sec * 1000000LL + t.tv_usec; }

int usage(const char* self) {
    std::fprintf(stderr, "usage: %s [-i INPUT] [-o OUTPUT] COMMAND...\n", self);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string input = "/dev/null", output = "/dev/null";
    int first = 1;
    for (; first + 1 < argc && argv[first][0] == '-' && argv[first][2] == '\0'; first += 2) {
        if (argv[first][1] == 'i')
            input = argv[first + 1];
        else if (argv[first][1] == 'o')
            output = argv[first + 1];
        else
            return usage(argv[0]);
    }
    if (first >= argc) return usage(argv[0]);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);

    timespec start{}, end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t child = 0;
    const int failed = posix_spawnp(&child, argv[first], &files, nullptr, argv + first, environ);
    if (failed != 0) {
        std::fprintf(stderr, "%s: cannot run %s: %s\n", argv[0], argv[first], std::strerror(failed));
        return 2;
    }
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            std::perror("wait4");
            return 2;
        }
    }
    clock_gettime(CLOCK_MONOTONIC, &end);
    posix_spawn_file_actions_destroy(&files);

    const int exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::printf("%lld %lld %ld %d\n", microseconds(end) - microseconds(start),
                microseconds(usage.ru_utime) + microseconds(usage.ru_stime), usage.ru_maxrss, exitStatus);
    return 0;
}
