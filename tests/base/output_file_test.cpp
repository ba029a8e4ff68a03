/*
 * Drives OutputFile against real files, hard links, descriptors and a FIFO, then judges it by what
 * is left on disk. A save runs in a fixed order: create with the announced size, write, commit;
 * leaving out the commit gives the save up. Failures are provoked by lowering process-wide
 * settings (outputFileFailAfterBytes, outputFileRoom, outputFileSizeLimit) or the process's own
 * file size limit. Most tests then compare the target's bytes and the folder's whole listing, so
 * that a forgotten temporary shows up as an extra name.
 */
#include "base/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/output_targets.h"
#include "tests/support/wad_builder.h"

namespace {

class OutputFileTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT has left the test body early, so a lowered limit does not reach the
    // next test.
    void TearDown() override { resetOutputFileSeam(); }
    TempDir dir;
};

// The i / 251 term breaks the 256-byte period that i * 31 alone would have: byte 0 is 0, byte 256
// is 7936 + 1, which truncates to 1. A block written twice or at the wrong offset therefore shows
// in a comparison.
std::vector<uint8_t> pattern(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 31 + i / 251);
    return bytes;
}

// The first step that fails skips the rest, and the destructor then cleans up an uncommitted file.
bool writeWhole(const std::string& target, const std::vector<uint8_t>& bytes) {
    OutputFile out;
    return out.create(target, static_cast<int64_t>(bytes.size())) && out.write(bytes.data(), bytes.size()) &&
           out.commit();
}

ino_t inodeOf(const std::string& path) {
    // Zeroed first, so a path that cannot be read gives inode 0 and not a stray value.
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_ino;
}

// More than a pipe holds, so that a FIFO's writer waits for its reader.
TEST_F(OutputFileTest, EveryKindOfTargetGetsWhatOpeningItForWritingGives) {
    const std::vector<uint8_t> bytes = pattern(200 * 1024);
    checkEveryTarget([&](const std::string& name, const std::string&) { return writeWhole(name, bytes); }, bytes);
}

TEST_F(OutputFileTest, AReplaceTouchesTheTargetOnlyAtCommit) {
    const std::string target = dir.file("out.wad");
    writeFileBytes(target, {1, 2, 3});
    // A replace puts a new file under the old name, so the inode must differ after the commit;
    // writing in place would keep it.
    const ino_t before = inodeOf(target);
    OutputFile out;
    ASSERT_TRUE(out.create(target, 4));
    EXPECT_EQ(out.method(), OutputMethod::replace);
    const uint8_t data[] = {9, 8, 7, 6};
    ASSERT_TRUE(out.write(data, sizeof data));
    EXPECT_EQ(readFileBytes(target), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(folderNames(dir.path()).size(), 2u);  // the temporary beside it
    ASSERT_TRUE(out.commit()) << out.error();
    EXPECT_EQ(readFileBytes(target), (std::vector<uint8_t>{9, 8, 7, 6}));
    EXPECT_NE(inodeOf(target), before);
    EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{"out.wad"});
}

// The kind of writing each target gets decides what an interruption can
// leave; the table above checks the results, this the choice.
TEST_F(OutputFileTest, TheMethodFollowsTheTarget) {
    writeFileBytes(dir.file("one.wad"), {1});
    writeFileBytes(dir.file("two.wad"), {1});
    // With a second name on the same file, a replace would part the two names, hence inPlace for
    // two.wad.
    std::filesystem::create_hard_link(dir.file("two.wad"), dir.file("two-b.wad"));
    ::mkfifo(dir.file("pipe").c_str(), 0600);
    // O_NONBLOCK lets the reading end open without a writer. It has to be open before create,
    // because opening a FIFO for writing needs a reader.
    const int reader = ::open(dir.file("pipe").c_str(), O_RDONLY | O_NONBLOCK);
    const int held = ::open(dir.file("one.wad").c_str(), O_RDONLY);
    const struct {
        std::string name;
        OutputMethod method;
    } cases[] = {
        {dir.file("new.wad"), OutputMethod::replace}, {dir.file("one.wad"), OutputMethod::replace},
        {dir.file("two.wad"), OutputMethod::inPlace}, {"/proc/self/fd/" + std::to_string(held), OutputMethod::inPlace},
        {dir.file("pipe"), OutputMethod::stream},
    };
    for (const auto& c : cases) {
        OutputFile out;
        ASSERT_TRUE(out.create(c.name, 0)) << c.name << ": " << out.error();
        EXPECT_EQ(out.method(), c.method) << c.name;
        // Nothing may be committed here: replacing one.wad would leave the held descriptor, used
        // by a later case, on the old unlinked file.
        out.abandon();
    }
    ::close(held);
    ::close(reader);
}

TEST_F(OutputFileTest, FailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    const std::string target = dir.file("out.wad");
    writeFileBytes(target, {1, 2, 3});
    // Fewer than the 8 bytes announced, so create still succeeds and the failure comes in write.
    outputFileFailAfterBytes = 3;
    OutputFile out;
    ASSERT_TRUE(out.create(target, 8));
    const uint8_t data[8] = {};
    EXPECT_FALSE(out.write(data, sizeof data));
    EXPECT_TRUE(out.failed());
    EXPECT_FALSE(out.write(data, 1));  // stays failed
    EXPECT_FALSE(out.commit());
    EXPECT_NE(out.error().find("No space left on device"), std::string::npos) << out.error();
    EXPECT_FALSE(out.targetChanged());
    EXPECT_EQ(readFileBytes(target), (std::vector<uint8_t>{1, 2, 3}));
    // Checked while out is still alive: the failure itself must have removed the temporary, not
    // the destructor.
    EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{"out.wad"});
}

// A limit on the size of files (ulimit -f) below the file's size: the save
// fails with the reason, like a full disk, the old file stays and no
// temporary is left, whether the file is replaced or written in place. The
// limit's signal would otherwise have ended the program.
TEST_F(OutputFileTest, AFileSizeLimitFailsTheSave) {
    writeFileBytes(dir.file("a.wad"), {1, 2, 3});
    std::filesystem::create_hard_link(dir.file("a.wad"), dir.file("b.wad"));  // written in place
    writeFileBytes(dir.file("single.wad"), {4, 5});                           // replaced
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    // Only the soft limit is lowered, as an unprivileged process could not raise the hard one
    // again.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::vector<std::string> errors;
    // No ASSERT may stand between here and the restoring setrlimit: it would return with the small
    // limit still in force for the tests that follow.
    for (const std::string name : {"a.wad", "single.wad", "new.wad"}) {
        OutputFile out;
        // The limit may stop the save at any of the three steps; the test only asks that the
        // reason ends up in error().
        if (out.create(dir.file(name), 10000)) {
            const std::vector<uint8_t> bytes = pattern(10000);
            out.write(bytes.data(), bytes.size());
            out.commit();
        }
        errors.push_back(out.error());
    }
    ::setrlimit(RLIMIT_FSIZE, &before);
    for (const std::string& error : errors) EXPECT_NE(error.find("File too large"), std::string::npos) << error;
    EXPECT_EQ(readFileBytes(dir.file("a.wad")), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(readFileBytes(dir.file("single.wad")), (std::vector<uint8_t>{4, 5}));
    EXPECT_EQ(folderNames(dir.path()), (std::vector<std::string>{"a.wad", "b.wad", "single.wad"}));
}

TEST_F(OutputFileTest, TheAnnouncedSizeIsKept) {
    const std::string target = dir.file("out.wad");
    writeFileBytes(target, {1, 2, 3});
    const uint8_t data[4] = {5, 5, 5, 5};
    {
        // The inner blocks destroy each OutputFile before the folder is checked below.
        OutputFile out;
        ASSERT_TRUE(out.create(target, 3));
        EXPECT_FALSE(out.write(data, 4));  // more than announced
        EXPECT_FALSE(out.commit());
    }
    {
        OutputFile out;
        ASSERT_TRUE(out.create(target, 4));
        ASSERT_TRUE(out.write(data, 2));
        EXPECT_FALSE(out.commit());  // fewer than announced
        EXPECT_NE(out.error().find("fewer bytes"), std::string::npos) << out.error();
    }
    EXPECT_EQ(readFileBytes(target), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{"out.wad"});
}

// The real limit is 2 GiB; lowered here, the refusal comes before anything
// is opened or made.
TEST_F(OutputFileTest, AFilePastTheSizeLimitIsRefusedBeforeAnythingChanges) {
    // Pins the default, 2147483647, one byte short of 2 GiB, before lowering it.
    EXPECT_EQ(outputFileSizeLimit, 0x7FFFFFFF);
    outputFileSizeLimit = 100;
    writeFileBytes(dir.file("old.wad"), {1, 2});
    for (const std::string& name : {dir.file("old.wad"), dir.file("new.wad")}) {
        OutputFile out;
        EXPECT_FALSE(out.create(name, 101));
        EXPECT_NE(out.error().find("past the limit of 100"), std::string::npos) << out.error();
        // The limit itself is allowed (100 passes, 101 does not), and the same object can be used
        // again after a refusal. Nothing is committed, so the old file must stay and new.wad must
        // not appear.
        EXPECT_TRUE(out.create(name, 100));
    }
    EXPECT_EQ(readFileBytes(dir.file("old.wad")), (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{"old.wad"});
}

// A full disk refuses the save when the space is reserved, before any old
// byte of an in-place file changes; a replace keeps the old file as ever.
TEST_F(OutputFileTest, ASizeTheDiskCannotHoldIsRefusedBeforeAnyOldByteChanges) {
    writeFileBytes(dir.file("a.wad"), {1, 2, 3});
    std::filesystem::create_hard_link(dir.file("a.wad"), dir.file("b.wad"));
    writeFileBytes(dir.file("single.wad"), {4, 5});
    outputFileRoom = 1000;
    for (const std::string name : {"a.wad", "single.wad"}) {
        const std::vector<uint8_t> old = readFileBytes(dir.file(name));
        OutputFile out;
        // One byte more than the room of 1000, and create must refuse it, before any write.
        EXPECT_FALSE(out.create(dir.file(name), 1001)) << name;
        EXPECT_NE(out.error().find("No space left on device"), std::string::npos) << out.error();
        EXPECT_EQ(readFileBytes(dir.file(name)), old) << name;
    }
    EXPECT_EQ(readFileBytes(dir.file("b.wad")), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(folderNames(dir.path()), (std::vector<std::string>{"a.wad", "b.wad", "single.wad"}));
}

TEST_F(OutputFileTest, AnInPlaceFileAbandonedBeforeItsFirstByteKeepsItsSize) {
    writeFileBytes(dir.file("a.wad"), {1, 2, 3});
    std::filesystem::create_hard_link(dir.file("a.wad"), dir.file("b.wad"));
    {
        OutputFile out;
        ASSERT_TRUE(out.create(dir.file("a.wad"), 5000));
        EXPECT_EQ(out.method(), OutputMethod::inPlace);
    }
    // Read through the other name of the same file: announcing 5000 bytes must not leave it longer
    // than its 3 old ones once out is destroyed uncommitted.
    EXPECT_EQ(readFileBytes(dir.file("b.wad")), (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(OutputFileTest, AnInPlaceWriteThatFailsSaysTheTargetChanged) {
    writeFileBytes(dir.file("a.wad"), {1, 2, 3});
    std::filesystem::create_hard_link(dir.file("a.wad"), dir.file("b.wad"));
    // The failure comes part way through the 4 bytes. Unlike a failed replace, this must report
    // targetChanged, so a caller knows the old contents cannot be relied on.
    outputFileFailAfterBytes = 2;
    OutputFile out;
    ASSERT_TRUE(out.create(dir.file("a.wad"), 4));
    const uint8_t data[4] = {9, 9, 9, 9};
    EXPECT_FALSE(out.write(data, 4));
    EXPECT_FALSE(out.commit());
    EXPECT_TRUE(out.targetChanged());
}

TEST_F(OutputFileTest, AbandonedFileLeavesNoTrace) {
    {
        OutputFile out;
        ASSERT_TRUE(out.create(dir.file("new.wad"), 1));
        const uint8_t data[] = {1};
        // Neither commit nor abandon follows; the destructor alone has to remove what was made.
        out.write(data, 1);
    }
    EXPECT_TRUE(folderNames(dir.path()).empty());
}

}  // namespace
