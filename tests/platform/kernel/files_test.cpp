/*
 * Exercises the handle-based file calls on real files below the test's own Windows directory,
 * where drive C is the folder C. Files are created or opened by DOS path, then read, written and
 * moved through by handle, and the bytes on disk are checked separately. Failures come back as
 * HFILE_ERROR, which the read and write calls return as an unsigned value.
 */
#include <fcntl.h>

#include <filesystem>

#include "tests/platform/kernel/kernel_fixture.h"

namespace {

class FileTest : public KernelTest {
protected:
    // The drive folder has to exist first, because _lcreat does not make missing folders.
    FileTest() { std::filesystem::create_directories(inHome("C")); }
};

TEST_F(FileTest, ReadsWritesAndSeeksByHandle) {
    const HFILE created = _lcreat("C:\\DATA.BIN", 0);
    ASSERT_NE(created, HFILE_ERROR);
    const uint8_t bytes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(_lwrite(created, bytes, sizeof bytes), sizeof bytes);
    EXPECT_EQ(_lwrite(created, bytes, 0), 0u);
    EXPECT_EQ(_lclose(created), 0);

    const HFILE file = _lopen("c:/data.bin", OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    struct Seek {
        LONG offset;
        int origin;
        LONG expected;
    };
    // The rows share one handle and run in order, each starting where the last left off. In the
    // 10-byte file they go to 2, 2 + 3 = 5, 10 - 1 = 9 and 10 + 5 = 15.
    const Seek seeks[] = {
        {2, 0, 2},
        {3, 1, 5},
        {-1, 2, 9},
        {5, 2, 15},  // past the end is allowed
        {-100, 1, HFILE_ERROR},
        {-1, 0, HFILE_ERROR},
        {0, 3, HFILE_ERROR},
        {0, -1, HFILE_ERROR},
        {0, 1, 15},  // the failed seeks left the position alone
    };
    for (const Seek& s : seeks) EXPECT_EQ(_llseek(file, s.offset, s.origin), s.expected) << s.offset << "/" << s.origin;

    uint8_t buffer[16] = {};
    EXPECT_EQ(_lread(file, buffer, 4), 0u);  // at 15, past the end
    ASSERT_EQ(_llseek(file, 7, 0), 7);
    EXPECT_EQ(_lread(file, buffer, sizeof buffer), 3u);  // a short read at the end
    // The fourth byte is still the buffer's initial zero, so the short read wrote no more than it
    // counted.
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 4), (std::vector<uint8_t>{7, 8, 9, 0}));
    EXPECT_EQ(_lwrite(file, bytes, 1), static_cast<UINT>(HFILE_ERROR));  // opened for reading only
    EXPECT_EQ(_lclose(file), 0);
}

TEST_F(FileTest, AccessModesAndCreateTruncates) {
    writeFileBytes(inHome("C/data.bin"), {1, 2, 3});
    const HFILE writer = _lopen("C:\\DATA.BIN", OF_WRITE);
    ASSERT_NE(writer, HFILE_ERROR);
    uint8_t byte = 0;
    EXPECT_EQ(_lread(writer, &byte, 1), static_cast<UINT>(HFILE_ERROR));
    const uint8_t nine = 9;
    EXPECT_EQ(_lwrite(writer, &nine, 1), 1u);
    _lclose(writer);
    // Opening for writing does not truncate: one byte is replaced and the other two stay.
    EXPECT_EQ(readFileBytes(inHome("C/data.bin")), (std::vector<uint8_t>{9, 2, 3}));

    const HFILE both = _lopen("C:\\DATA.BIN", OF_READWRITE);
    EXPECT_EQ(_lread(both, &byte, 1), 1u);
    EXPECT_EQ(byte, 9);
    _lclose(both);

    const HFILE created = _lcreat("C:\\Data.Bin", 0);  // the existing file, in other case
    ASSERT_NE(created, HFILE_ERROR);
    _lclose(created);
    EXPECT_EQ(readFileBytes(inHome("C/data.bin")), std::vector<uint8_t>{});
    // A single entry shows that the create reused data.bin and did not add a second file spelled
    // Data.Bin.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(inHome("C")), {}), 1);
}

TEST_F(FileTest, FailuresReturnTheErrorValue) {
    EXPECT_EQ(_lopen("C:\\MISSING.WAD", OF_READ), HFILE_ERROR);
    EXPECT_EQ(_lopen("C:\\", OF_READ), HFILE_ERROR);  // a folder
    EXPECT_EQ(_lopen(nullptr, OF_READ), HFILE_ERROR);
    EXPECT_EQ(_lcreat("C:\\NO\\FOLDER.WAD", 0), HFILE_ERROR);

    writeFileBytes(inHome("C/data.bin"), {1});
    // The access modes are 0, 1 and 2, so 3 names none of them.
    EXPECT_EQ(_lopen("C:\\DATA.BIN", 3), HFILE_ERROR);
    const HFILE file = _lopen("C:\\DATA.BIN", OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(_lread(file, nullptr, 1), static_cast<UINT>(HFILE_ERROR));
    // The refused null buffer left the handle open, so this close still succeeds.
    EXPECT_EQ(_lclose(file), 0);
    uint8_t byte = 0;
    EXPECT_EQ(_lread(file, &byte, 1), static_cast<UINT>(HFILE_ERROR));  // closed
    EXPECT_EQ(_llseek(file, 0, 0), HFILE_ERROR);
    EXPECT_EQ(_lclose(file), HFILE_ERROR);
    // A descriptor the layer did not open is not closed through it.
    EXPECT_EQ(_lclose(0), HFILE_ERROR);
    // F_GETFD fails on a closed descriptor, so this shows that standard input is still open.
    EXPECT_NE(::fcntl(0, F_GETFD), -1);
}

}  // namespace
