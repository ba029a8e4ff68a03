// A file written as opening it for writing would write it, but safely.
//
// The target is opened by the name given (links followed, as opening follows
// them), and the program writes it exactly when that open succeeds; a name
// that does not exist (or the missing file a dangling link names) is made
// when its folder lets a file be made. How the bytes get there depends on
// what the name leads to:
//  - replace: a regular file with one link whose folder takes a temporary
//    file, and whose owner and mode the new file can keep, or a new file. The
//    bytes go to a temporary file beside it, which is renamed over it once
//    every byte reached the disk: an interrupted save leaves the old file or
//    the new one, whole.
//  - in place: a regular file that a rename could not give the same result
//    (other hard links, a folder that takes no new file, a name under /proc,
//    an owner the program cannot give a new file). The whole new size is
//    reserved first, so a full disk refuses the save before any old byte
//    changes; only an interruption while writing can leave a mixed file.
//  - stream: anything else (a device, a FIFO), written in one sequential pass
//    and never replaced. A FIFO without a reader is refused, never waited on.
// Every writer writes front to back, and declares the file's size up front:
// a size past outputFileSizeLimit is refused before anything is opened.
//
// SIGTERM, SIGINT and SIGHUP during a replace remove the temporary file; during
// an in-place write they wait until the file is complete. SIGKILL cannot be
// caught and may leave a temporary `.kivsave-XXXXXX` in the target's folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class OutputMethod { none, replace, inPlace, stream };

class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();  // abandons the file unless committed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Opens `target` for a file of exactly `size` bytes. False (with error())
    // when opening it for writing would fail, when the size is past the
    // limit, or when the disk has no room for it; nothing has changed then.
    bool create(const std::string& target, int64_t size);

    // Appends. A failure is remembered: every later call fails too, and
    // commit() refuses.
    bool write(const void* data, size_t count);
    int64_t position() const { return position_; }
    bool failed() const { return failed_; }

    // Finishes the file: flushes it and, for a replace, renames it over the
    // target. False (with error()) when any step failed or fewer bytes than
    // announced were written; a replaced target is then untouched.
    bool commit();
    // Gives up: removes the temporary file of a replace; an in-place file that
    // got no byte yet is given back its old size.
    void abandon();

    OutputMethod method() const { return method_; }
    // True once bytes reached an in-place or stream target: a failure after
    // that leaves the target changed.
    bool targetChanged() const { return targetChanged_; }
    const std::string& error() const { return error_; }
    const std::string& target() const { return target_; }

private:
    bool fail(const char* what);
    bool createNew(const std::string& path);
    int startReplace(const std::string& path, const struct stat* existing);
    bool startInPlace(int fd, const struct stat& existing);
    bool startStream(int fd);
    bool reserve(int fd, int64_t oldSize);
    void finish();

    int fd_ = -1;
    OutputMethod method_ = OutputMethod::none;
    int64_t size_ = 0;
    int64_t oldSize_ = 0;  // in place: the size before the reservation
    int64_t position_ = 0;
    bool failed_ = false;
    bool targetChanged_ = false;
    // Replace: the open folder, the temporary's name in it (empty once
    // renamed), the target's name there, and the temporary's signal slot.
    int folder_ = -1;
    std::string temporary_;
    std::string finalName_;
    int slot_ = -1;
    std::string target_;
    std::string error_;
};

// The largest file a writer may make: a WAD's offsets are 32-bit signed.
constexpr int64_t wadFileSizeLimit = 0x7FFFFFFF;

// Test seams, all off after resetOutputFileSeam():
// - outputFileSizeLimit (wadFileSizeLimit): larger files are refused;
// - outputFileFailAfterBytes (-1: off): writes fail with "No space left on
//   device" once this many bytes in total have been written by OutputFiles;
// - outputFileRoom (-1: off): a reservation of more bytes fails the same way,
//   as on a disk with this much room.
extern int64_t outputFileSizeLimit;
extern int64_t outputFileFailAfterBytes;
extern int64_t outputFileRoom;
void resetOutputFileSeam();
