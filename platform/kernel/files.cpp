// Files by handle over POSIX descriptors.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/kernel/kernel_state.h"

namespace {

// Gives programs files through handles that are plain POSIX descriptors. A descriptor enters
// openFiles when an open or create succeeds and leaves it on close. Reading, writing, seeking and
// closing first look the handle up in that set, so a number that is not in it never reaches the
// system.
constexpr UINT readWriteError = static_cast<UINT>(HFILE_ERROR);

bool isOpen(HFILE file) { return openFiles.count(file) != 0; }

HFILE keep(int descriptor) {
    if (descriptor < 0) return HFILE_ERROR;
    openFiles.insert(descriptor);
    return descriptor;
}

}  // namespace

HFILE _lopen(LPCSTR path, int mode) {
    static constexpr int accessFlags[] = {O_RDONLY, O_WRONLY, O_RDWR};
    // The low two bits pick the access: 0x42 gives 2, which is O_RDWR. The value 3 has no entry in
    // accessFlags and is refused before the lookup.
    const int access = mode & 3;
    if (!path || access == 3) return HFILE_ERROR;
    const int descriptor = ::open(resolveDosPath(path).c_str(), accessFlags[access] | O_CLOEXEC);
    if (descriptor < 0) return HFILE_ERROR;
    struct stat status {};
    // POSIX lets a folder be opened read-only, so only the descriptor's status tells it apart. It
    // is closed directly because keep has not recorded it yet.
    if (::fstat(descriptor, &status) != 0 || S_ISDIR(status.st_mode)) {  // a folder is not a file here
        ::close(descriptor);
        return HFILE_ERROR;
    }
    return keep(descriptor);
}

HFILE _lcreat(LPCSTR path, int /*attribute*/) {
    if (!path) return HFILE_ERROR;
    return keep(::open(resolveDosPath(path).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
}

UINT _lread(HFILE file, void* buffer, UINT count) {
    if (!isOpen(file) || (!buffer && count > 0)) return readWriteError;
    auto* bytes = static_cast<uint8_t*>(buffer);
    UINT done = 0;
    while (done < count) {  // a pipe or a signal may cut a read short before the end
        const ssize_t n = ::read(file, bytes + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return readWriteError;
        if (n == 0) break;
        done += static_cast<UINT>(n);
    }
    return done;
}

UINT _lwrite(HFILE file, const void* buffer, UINT count) {
    if (!isOpen(file) || (!buffer && count > 0)) return readWriteError;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    UINT done = 0;
    while (done < count) {
        const ssize_t n = ::write(file, bytes + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return readWriteError;
        done += static_cast<UINT>(n);
    }
    return done;
}

LONG _llseek(HFILE file, LONG offset, int origin) {
    static constexpr int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (!isOpen(file) || origin < 0 || origin > 2) return HFILE_ERROR;
    const off_t before = ::lseek(file, 0, SEEK_CUR);
    const off_t after = ::lseek(file, offset, whence[origin]);  // refuses a negative position itself
    if (after < 0) return HFILE_ERROR;
    // The new position is known only after the move, so the one saved in `before` is put back.
    if (after > INT32_MAX) {  // not expressible as a LONG: stay where we were
        ::lseek(file, before, SEEK_SET);
        return HFILE_ERROR;
    }
    return static_cast<LONG>(after);
}

HFILE _lclose(HFILE file) {
    if (!isOpen(file)) return HFILE_ERROR;
    // Forgotten before the close, so the handle is gone even when close reports an error.
    openFiles.erase(file);
    return ::close(file) == 0 ? 0 : HFILE_ERROR;
}
