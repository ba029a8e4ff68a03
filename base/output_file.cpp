#include "base/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

int64_t outputFileFailAfterBytes = -1;
static int64_t seamBytesWritten = 0;

void resetOutputFileSeam() {
    outputFileFailAfterBytes = -1;
    seamBytesWritten = 0;
}

static std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

OutputFile::~OutputFile() { abandon(); }

bool OutputFile::fail(const char* what) {
    if (!failed_) error_ = std::string(what) + ": " + std::strerror(errno);
    failed_ = true;
    return false;
}

bool OutputFile::create(const std::string& target) {
    abandon();
    // Saving through a symbolic link replaces the file it points to, not the link.
    target_ = target;
    if (char* real = ::realpath(target.c_str(), nullptr)) {
        struct stat lst {};
        if (::lstat(target.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) target_ = real;
        std::free(real);
    }
    failed_ = false;
    error_.clear();
    position_ = 0;
    std::vector<char> name(target_.begin(), target_.end());
    const char suffix[] = ".tmp-XXXXXX";
    name.insert(name.end(), suffix, suffix + sizeof suffix);  // with its NUL
    fd_ = ::mkstemp(name.data());
    if (fd_ < 0) return fail("cannot create a file in the folder");
    temporary_ = name.data();
    // mkstemp makes the file private; give it the mode the target has, or the
    // mode a newly created file would get.
    struct stat st {};
    mode_t mode;
    if (::stat(target_.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd_, mode);
    return true;
}

bool OutputFile::write(const void* data, size_t count) {
    if (failed_ || fd_ < 0) return false;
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
        const ssize_t n = ::pwrite(fd_, p + done, chunk, position_);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return fail("write failed");
        }
        done += static_cast<size_t>(n);
        position_ += n;
        seamBytesWritten += n;
    }
    return true;
}

bool OutputFile::seek(int64_t position) {
    if (failed_ || fd_ < 0) return false;
    if (position < 0) {
        errno = EINVAL;
        return fail("seek failed");
    }
    position_ = position;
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
    if (failed_) {
        abandon();
        return false;
    }
    if (::fsync(fd_) != 0) {
        fail("flush failed");
        abandon();
        return false;
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        fail("close failed");
        ::unlink(temporary_.c_str());
        temporary_.clear();
        return false;
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        fail("cannot replace the file");
        ::unlink(temporary_.c_str());
        temporary_.clear();
        return false;
    }
    temporary_.clear();
    // Make the rename itself durable.
    const int dir = ::open(folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void OutputFile::abandon() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}
