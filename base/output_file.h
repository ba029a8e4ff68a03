// A file written safely: the bytes go to a temporary file beside the target,
// which replaces the target (by rename) only when every write succeeded and
// the data reached the disk. A failed or interrupted save therefore leaves the
// previous file as it was; an abandoned one leaves no trace.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();  // abandons the temporary file unless committed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates the temporary file beside `target`. False (with error()) when
    // the folder does not exist or cannot be written.
    bool create(const std::string& target);

    // Appends at the current position. A failure is remembered: every later
    // call fails too, and commit() refuses.
    bool write(const void* data, size_t count);
    // Moves the current position (used to write a header twice).
    bool seek(int64_t position);
    int64_t position() const { return position_; }
    bool failed() const { return failed_; }

    // Flushes, closes and renames over the target. False (with error()) when
    // any step failed; the target is then untouched.
    bool commit();
    // Removes the temporary file.
    void abandon();

    const std::string& error() const { return error_; }
    const std::string& target() const { return target_; }

private:
    bool fail(const char* what);

    int fd_ = -1;
    int64_t position_ = 0;
    bool failed_ = false;
    std::string target_;
    std::string temporary_;
    std::string error_;
};

// Test seam: when >= 0, writes fail with "No space left on device" once this
// many bytes in total have been written by OutputFiles. -1 (the default) is off.
extern int64_t outputFileFailAfterBytes;
void resetOutputFileSeam();
