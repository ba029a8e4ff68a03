/*
 * Reads a WAD through a file descriptor that the object owns. open and adopt set the descriptor
 * and the size together. The size then limits how much readDirectory and readLump allocate, while
 * readAt does the reading and leaves zeros wherever the file has no bytes. Reads give their own
 * offset, so they share no file position.
 */
#include "wad/wad_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

WadFile::~WadFile() {
    if (fd_ >= 0) ::close(fd_);
}

// The source gives up its descriptor, so that only one of the two objects closes it.
WadFile::WadFile(WadFile&& other) noexcept : fd_(other.fd_), size_(other.size_) { other.fd_ = -1; }

WadFile& WadFile::operator=(WadFile&& other) noexcept {
    // Without this test, assigning an object to itself would close its own descriptor.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        size_ = other.size_;
        other.fd_ = -1;
    }
    return *this;
}

bool WadFile::open(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    return adopt(fd);
}

// Owns fd from the call on, and closes it on failure too. The file held before is closed only once
// the new one is accepted, so a failed call leaves it open.
bool WadFile::adopt(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return false;
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    // Anything but a regular file counts as size 0, so its directory and lumps come out empty.
    size_ = S_ISREG(st.st_mode) ? st.st_size : 0;
    return true;
}

size_t WadFile::readAt(int64_t offset, void* buffer, size_t count) const {
    if (count == 0) return 0;
    auto* out = static_cast<uint8_t*>(buffer);
    // Clearing first means that every early return and short read leaves zeros.
    std::memset(out, 0, count);
    if (fd_ < 0) return 0;
    // Skip the part that lies before the start of the file.
    size_t skip = 0;
    if (offset < 0) {
        // Adding 1 before negating avoids overflow at the lowest int64 value. Offset -3 gives 2 +
        // 1 = 3 bytes to skip.
        const uint64_t before = static_cast<uint64_t>(-(offset + 1)) + 1;
        if (before >= count) return 0;
        skip = static_cast<size_t>(before);
        offset = 0;
    }
    size_t done = 0;
    while (skip + done < count) {
        const ssize_t n = ::pread(fd_, out + skip + done, count - skip - done, offset + static_cast<int64_t>(done));
        // A signal interrupted the read before any data came, so try again.
        if (n < 0 && errno == EINTR) continue;
        // 0 is the end of the file. An error also ends the loop and keeps what was read.
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    return done;
}

WadHeader WadFile::readHeader() const {
    uint8_t bytes[wadHeaderSize];
    readAt(0, bytes, sizeof bytes);
    return decodeWadHeader(bytes);
}

size_t WadFile::directoryLimit(int32_t lumpCount) const {
    if (lumpCount <= 0) return 0;
    // A count of 1000 in a 100-byte file gives 100 / 16 = 6.
    return std::min(static_cast<size_t>(lumpCount), static_cast<size_t>(size_ / lumpEntrySize));
}

size_t WadFile::lumpLimit(int32_t size) const {
    if (size <= 0) return 0;
    return std::min(static_cast<size_t>(size), static_cast<size_t>(size_));
}

std::vector<LumpEntry> WadFile::readDirectory(const WadHeader& header) const {
    const size_t count = directoryLimit(header.lumpCount);
    std::vector<uint8_t> block(count * lumpEntrySize);  // zero-filled, read with one read
    readAt(header.directoryOffset, block.data(), block.size());
    std::vector<LumpEntry> entries(count);
    for (size_t i = 0; i < count; ++i) entries[i] = decodeLumpEntry(block.data() + i * lumpEntrySize);
    return entries;
}

std::vector<uint8_t> WadFile::readLump(const LumpEntry& entry) const {
    std::vector<uint8_t> data(lumpLimit(entry.size));
    if (!data.empty()) readAt(entry.offset, data.data(), data.size());
    return data;
}
