// save_steps BYTES SAVES: times the steps of saving a file of BYTES bytes the
// way pex11 saves its output (a new file beside the target, space reserved,
// written, flushed, renamed over the target, the folder flushed), SAVES times
// in the current folder, and prints the mean of each step in milliseconds.
// Run it in the folder whose disk is to be measured; it leaves `target.wad`.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

double milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s BYTES SAVES\n", argv[0]);
        return 2;
    }
    const long bytes = std::atol(argv[1]);
    const int saves = std::atoi(argv[2]);
    const std::vector<char> data(static_cast<size_t>(bytes), 7);
    const int folder = ::open(".", O_RDONLY | O_DIRECTORY);
    if (folder < 0 || bytes <= 0 || saves <= 0) return 2;
    enum { writeStep, fileSyncStep, renameStep, folderSyncStep, steps };
    double total[steps] = {};
    for (int i = 0; i < saves; ++i) {
        using clock = std::chrono::steady_clock;
        const auto start = clock::now();
        const int fd = ::openat(folder, ".save-steps", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::fallocate(fd, 0, 0, bytes) != 0 || ::write(fd, data.data(), data.size()) != bytes) return 1;
        const auto written = clock::now();
        if (::fsync(fd) != 0) return 1;
        const auto synced = clock::now();
        ::close(fd);
        if (::renameat(folder, ".save-steps", folder, "target.wad") != 0) return 1;
        const auto renamed = clock::now();
        if (::fsync(folder) != 0) return 1;
        const auto end = clock::now();
        total[writeStep] += milliseconds(written - start);
        total[fileSyncStep] += milliseconds(synced - written);
        total[renameStep] += milliseconds(renamed - synced);
        total[folderSyncStep] += milliseconds(end - renamed);
    }
    std::printf(
        "%ld bytes, %d saves, ms per save: create and write %.3f, flush file %.3f, rename %.3f, flush folder %.3f\n",
        bytes, saves, total[writeStep] / saves, total[fileSyncStep] / saves, total[renameStep] / saves,
        total[folderSyncStep] / saves);
    return 0;
}
