#include "base/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/wad_builder.h"

namespace {

std::vector<std::string> folderNames(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class OutputFileTest : public ::testing::Test {
protected:
    void TearDown() override { resetOutputFileSeam(); }
    TempDir dir;
};

TEST_F(OutputFileTest, CommitReplacesTargetWithWhatWasWritten) {
    const std::string target = dir.file("out.wad");
    writeFileBytes(target, {1, 2, 3});
    OutputFile out;
    ASSERT_TRUE(out.create(target));
    const uint8_t data[] = {9, 9, 9, 9, 5};
    ASSERT_TRUE(out.write(data, sizeof data));
    ASSERT_TRUE(out.seek(1));
    const uint8_t patch[] = {7};
    ASSERT_TRUE(out.write(patch, 1));
    EXPECT_EQ(out.position(), 2);
    EXPECT_EQ(readFileBytes(target), (std::vector<uint8_t>{1, 2, 3}));  // untouched until commit
    ASSERT_TRUE(out.commit()) << out.error();
    EXPECT_EQ(readFileBytes(target), (std::vector<uint8_t>{9, 7, 9, 9, 5}));
    EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{"out.wad"});
}

TEST_F(OutputFileTest, FailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    const std::string target = dir.file("out.wad");
    writeFileBytes(target, {1, 2, 3});
    outputFileFailAfterBytes = 3;
    OutputFile out;
    ASSERT_TRUE(out.create(target));
    const uint8_t data[8] = {};
    EXPECT_FALSE(out.write(data, sizeof data));
    EXPECT_TRUE(out.failed());
    EXPECT_FALSE(out.write(data, 1));  // stays failed
    EXPECT_FALSE(out.commit());
    EXPECT_NE(out.error().find("No space left on device"), std::string::npos) << out.error();
    EXPECT_EQ(readFileBytes(target), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{"out.wad"});
}

TEST_F(OutputFileTest, AbandonedFileLeavesNoTrace) {
    {
        OutputFile out;
        ASSERT_TRUE(out.create(dir.file("new.wad")));
        const uint8_t data[] = {1};
        out.write(data, 1);
    }
    EXPECT_TRUE(folderNames(dir.path()).empty());
}

TEST_F(OutputFileTest, MissingFolderIsReported) {
    OutputFile out;
    EXPECT_FALSE(out.create(dir.file("no/such/folder/x.wad")));
    EXPECT_FALSE(out.error().empty());
    EXPECT_FALSE(out.commit());
}

TEST_F(OutputFileTest, SavingThroughALinkReplacesTheFileItPointsTo) {
    const std::string real = dir.file("real.wad");
    const std::string link = dir.file("link.wad");
    writeFileBytes(real, {1});
    std::filesystem::create_symlink(real, link);
    ::chmod(real.c_str(), 0640);
    OutputFile out;
    ASSERT_TRUE(out.create(link));
    const uint8_t data[] = {4, 5};
    out.write(data, 2);
    ASSERT_TRUE(out.commit());
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readFileBytes(real), (std::vector<uint8_t>{4, 5}));
    struct stat st {};
    ::stat(real.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

}  // namespace
