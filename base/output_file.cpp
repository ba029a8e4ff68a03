#include "base/output_file.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "base/output_signals.h"

int64_t outputFileSizeLimit = wadFileSizeLimit;
int64_t outputFileFailAfterBytes = -1;
int64_t outputFileRoom = -1;
static int64_t seamBytesWritten = 0;

void resetOutputFileSeam() {
    outputFileSizeLimit = wadFileSizeLimit;
    outputFileFailAfterBytes = -1;
    outputFileRoom = -1;
    seamBytesWritten = 0;
}

namespace {

// The temporary's name: short, so that it fits beside a name of any length.
constexpr char temporaryPrefix[] = ".kivsave-";
// Links followed before a name counts as a loop, as the kernel counts them.
constexpr int maxLinks = 40;

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool onProc(const std::string& folder) {
    struct statfs fs {};
    return ::statfs(folder.c_str(), &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

// Where a name leads through its symbolic links: the last name of the chain
// (the file itself, or the missing name a dangling link points to), and
// whether a link of the chain lives in /proc (/proc/self/fd/N and the like
// name open files, not folder entries a rename could replace).
struct LinkEnd {
    std::string path;
    bool throughProc = false;
    bool loop = false;
};

LinkEnd followLinks(const std::string& name) {
    LinkEnd end{name};
    for (int hop = 0; hop < maxLinks; ++hop) {
        struct stat st {};
        if (::lstat(end.path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return end;
        const std::string folder = folderOf(end.path);
        if (onProc(folder)) end.throughProc = true;
        std::vector<char> link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 2);
        const ssize_t n = ::readlink(end.path.c_str(), link.data(), link.size() - 1);
        if (n <= 0) return end;
        const std::string to(link.data(), static_cast<size_t>(n));
        end.path = to[0] == '/' ? to : folder + "/" + to;
    }
    end.loop = true;
    return end;
}

// Best effort: the caller has already failed, or has nothing better to do.
void truncateTo(int fd, int64_t size) {
    if (::ftruncate(fd, size) != 0) return;
}

bool sameFile(const std::string& path, const struct stat& st) {
    struct stat other {};
    return ::stat(path.c_str(), &other) == 0 && other.st_dev == st.st_dev && other.st_ino == st.st_ino;
}

std::string randomLetters() {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static unsigned counter = 0;
    unsigned char bytes[6] = {};
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        const unsigned mix = static_cast<unsigned>(::getpid()) * 2654435761u + ++counter * 40503u;
        for (size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<unsigned char>(mix >> (i * 5));
    }
    std::string out;
    for (const unsigned char b : bytes) out += letters[b % (sizeof letters - 1)];
    return out;
}

// A new file in `folder` with a temporary name, made as opening with create
// makes a file (the umask and the folder's default permissions apply). The
// name is in the signal table (`slot`) before the file exists, so a signal on
// any thread finds it; a name already taken leaves the table at once.
int makeTemporary(int folder, std::string& name, int& slot) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryPrefix + randomLetters();
        slot = holdTemporary(folder, name.c_str());
        const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        const int why = errno;
        releaseTemporary(slot);
        slot = -1;
        errno = why;
        if (why != EEXIST) return -1;
    }
    return -1;
}

int openFolder(const std::string& folder) {
    // O_RDONLY allows the final fsync; a folder that cannot be read is still usable by path.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fd >= 0 ? fd : ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// Makes the first `size` bytes of the file take disk space now. Where the
// file system cannot reserve, the part past the old end is written with zeros,
// which no old byte is.
int reserveSpace(int fd, int64_t oldSize, int64_t size) {
    if (outputFileRoom >= 0 && size > outputFileRoom) return ENOSPC;
    if (size <= 0 || ::fallocate(fd, 0, 0, size) == 0) return 0;
    if (errno != EOPNOTSUPP && errno != ENOSYS) return errno;
    const std::vector<char> zeros(64 * 1024, 0);
    for (int64_t at = oldSize; at < size;) {
        const size_t chunk = static_cast<size_t>(std::min<int64_t>(size - at, static_cast<int64_t>(zeros.size())));
        const ssize_t n = ::pwrite(fd, zeros.data(), chunk, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n == 0 ? ENOSPC : errno;
        at += n;
    }
    return 0;
}

}  // namespace

OutputFile::~OutputFile() { abandon(); }

bool OutputFile::fail(const char* what) {
    if (!failed_) error_ = std::string(what) + ": " + std::strerror(errno);
    failed_ = true;
    return false;
}

bool OutputFile::create(const std::string& target, int64_t size) {
    abandon();
    target_ = target;
    size_ = size;
    position_ = 0;
    failed_ = false;
    targetChanged_ = false;
    error_.clear();
    if (size < 0 || size > outputFileSizeLimit) {
        error_ = "the file would be " + std::to_string(size) + " bytes, past the limit of " +
                 std::to_string(outputFileSizeLimit);
        failed_ = true;
        return false;
    }
    const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    const LinkEnd end = followLinks(target);
    if (fd < 0) {
        // A missing name, or a dangling link: opening with create would make
        // the file the chain ends at.
        if (errno != ENOENT || end.loop) return fail("cannot open the file");
        return createNew(end.path);
    }
    // Written from here on with ordinary waits (a FIFO reader is there).
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return fail("cannot open the file");
    }
    if (!S_ISREG(st.st_mode)) return startStream(fd);
    if (st.st_nlink == 1 && !end.throughProc && sameFile(end.path, st)) {
        const int replaced = startReplace(end.path, &st);
        if (replaced >= 0) {
            ::close(fd);
            return replaced == 1;
        }
    }
    return startInPlace(fd, st);
}

bool OutputFile::createNew(const std::string& path) {
    if (startReplace(path, nullptr) == 1) return true;
    if (!failed_) fail("cannot create a file in the folder");
    return false;
}

// 1: replacing; 0: failed (error set); -1: a replace cannot give the result
// of writing the existing file, which is then written in place.
int OutputFile::startReplace(const std::string& path, const struct stat* existing) {
    const int folder = openFolder(folderOf(path));
    if (folder < 0) return existing ? -1 : (fail("cannot create a file in the folder"), 0);
    std::string name;
    const int fd = makeTemporary(folder, name, slot_);
    if (fd < 0) {
        const int why = errno;
        ::close(folder);
        errno = why;
        return existing ? -1 : (fail("cannot create a file in the folder"), 0);
    }
    // The file keeps its owner and mode; when the owner cannot be given, the
    // file is written in place instead.
    struct stat made {};
    ::fstat(fd, &made);
    const bool ownerKept = !existing || (made.st_uid == existing->st_uid && made.st_gid == existing->st_gid) ||
                           ::fchown(fd, existing->st_uid, existing->st_gid) == 0;
    if (!ownerKept || (existing && ::fchmod(fd, existing->st_mode & 07777) != 0)) {
        ::close(fd);
        ::unlinkat(folder, name.c_str(), 0);
        releaseTemporary(slot_);
        slot_ = -1;
        ::close(folder);
        return -1;
    }
    folder_ = folder;
    temporary_ = name;
    finalName_ = nameOf(path);
    fd_ = fd;
    method_ = OutputMethod::replace;
    if (const int error = reserveSpace(fd, 0, size_); error != 0) {
        errno = error;
        fail("no room for the file");
        abandon();
        return 0;
    }
    return 1;
}

bool OutputFile::startInPlace(int fd, const struct stat& existing) {
    oldSize_ = existing.st_size;
    beginInPlaceWrite();  // the reservation too is a write
    if (const int error = reserveSpace(fd, oldSize_, size_); error != 0) {
        // Whatever the attempt added goes again; no old byte was touched.
        struct stat now {};
        if (::fstat(fd, &now) == 0 && now.st_size > oldSize_) truncateTo(fd, oldSize_);
        ::close(fd);
        endInPlaceWrite();
        errno = error;
        return fail("no room for the file");
    }
    fd_ = fd;
    method_ = OutputMethod::inPlace;
    return true;
}

bool OutputFile::startStream(int fd) {
    fd_ = fd;
    method_ = OutputMethod::stream;
    beginStreamWrite();
    return true;
}

bool OutputFile::write(const void* data, size_t count) {
    if (failed_ || fd_ < 0) return false;
    if (static_cast<int64_t>(count) > size_ - position_) {
        errno = EFBIG;
        return fail("more bytes than announced");
    }
    const auto* p = static_cast<const uint8_t*>(data);
    size_t done = 0;
    while (done < count) {
        size_t chunk = count - done;
        if (outputFileFailAfterBytes >= 0) {
            const int64_t room = outputFileFailAfterBytes - seamBytesWritten;
            if (room <= 0) {
                errno = ENOSPC;
                return fail("write failed");
            }
            if (static_cast<int64_t>(chunk) > room) chunk = static_cast<size_t>(room);
        }
        const ssize_t n = ::write(fd_, p + done, chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return fail("write failed");
        }
        done += static_cast<size_t>(n);
        position_ += n;
        if (method_ != OutputMethod::replace) targetChanged_ = true;
        seamBytesWritten += n;
    }
    return true;
}

bool OutputFile::commit() {
    if (fd_ < 0) {
        if (!failed_) {
            errno = EBADF;
            fail("nothing to save");
        }
        return false;
    }
    if (!failed_ && position_ != size_) {
        errno = EIO;
        fail("fewer bytes written than announced");
    }
    if (failed_) {
        abandon();
        return false;
    }
    // A device or a FIFO may not flush (EINVAL): its bytes are gone already.
    if (method_ == OutputMethod::inPlace && ::ftruncate(fd_, size_) != 0) fail("cannot set the file's size");
    if (!failed_ && ::fsync(fd_) != 0 && method_ != OutputMethod::stream) fail("flush failed");
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && !failed_) fail("close failed");
    if (!failed_ && method_ == OutputMethod::replace) {
        if (::renameat(folder_, temporary_.c_str(), folder_, finalName_.c_str()) != 0) {
            fail("cannot replace the file");
        } else {
            temporary_.clear();
            ::fsync(folder_);  // makes the rename itself durable
        }
    }
    finish();
    return !failed_;
}

void OutputFile::abandon() {
    if (fd_ >= 0) {
        // An in-place file that got no byte gets its old size back.
        if (method_ == OutputMethod::inPlace && position_ == 0) truncateTo(fd_, oldSize_);
        ::close(fd_);
        fd_ = -1;
    }
    finish();
}

// Removes what is left of a replace and ends the signal handling of the file.
void OutputFile::finish() {
    if (method_ == OutputMethod::replace) {
        if (!temporary_.empty()) ::unlinkat(folder_, temporary_.c_str(), 0);
        ::close(folder_);
        folder_ = -1;
        temporary_.clear();
        releaseTemporary(slot_);
        slot_ = -1;
    }
    if (method_ == OutputMethod::inPlace) endInPlaceWrite();
    if (method_ == OutputMethod::stream) endStreamWrite();
    method_ = OutputMethod::none;
}
