/*
 * Checks how DOS paths become paths on the host and where the Windows directory lies. A drive
 * letter selects a folder below that directory, and each further part is matched to an existing
 * name without regard to case. A part with no match keeps its spelling, so a path for a new file
 * can be resolved too. The tests change environment variables and the current directory, both
 * shared by the whole process.
 */
#include <unistd.h>

#include <filesystem>

#include "tests/platform/kernel/kernel_fixture.h"

namespace {

class PathTest : public KernelTest {
protected:
    PathTest() {
        // The names on disk are lower case, so the upper-case paths in the tests succeed through
        // the case-blind search and not by chance.
        std::filesystem::create_directories(inHome("C/doom"));
        writeFileBytes(inHome("C/doom/doom2.wad"), {1});
    }
};

TEST_F(PathTest, DosPathsFindFilesUnderTheirDriveFolderInAnyCase) {
    struct Case {
        const char* dosPath;
        const char* expected;  // below $KIVEDIT_HOME
    };
    // In the row with X, the doubled separator, the "." and the closing backslash drop out, and
    // ".." removes X although no such folder exists. The drive letter is put in upper case even
    // when its folder is missing.
    const Case cases[] = {
        {"C:\\DOOM\\DOOM2.WAD", "C/doom/doom2.wad"},
        {"c:/Doom/Doom2.wad", "C/doom/doom2.wad"},
        {"C:\\DOOM/doom2.WAD", "C/doom/doom2.wad"},
        {"C:DOOM\\DOOM2.WAD", "C/doom/doom2.wad"},  // drive-relative: from the drive's root
        {"\\DOOM\\DOOM2.WAD", "C/doom/doom2.wad"},  // the root of the current drive, C
        {"C:\\\\DOOM\\.\\X\\..\\DOOM2.WAD\\", "C/doom/doom2.wad"},
        {"C:\\..\\..\\DOOM\\DOOM2.WAD", "C/doom/doom2.wad"},  // ".." stops at the drive's root
        {"C:\\DOOM\\NEW.WAD", "C/doom/NEW.WAD"},              // a file to create in an existing folder
        {"C:\\NEW\\Sub\\X.WAD", "C/NEW/Sub/X.WAD"},
        {"d:\\x", "D/x"},
        {"C:", "C"},
    };
    for (const Case& c : cases) EXPECT_EQ(resolveDosPath(c.dosPath), inHome(c.expected)) << c.dosPath;
}

TEST_F(PathTest, AnExactNameWinsOverOnesInOtherCase) {
    for (const char* name : {"mixed.TXT", "MIXED.TXT", "Mixed.txt"})
        writeFileBytes(inHome(std::string("C/") + name), {});
    EXPECT_EQ(resolveDosPath("C:\\Mixed.txt"), inHome("C/Mixed.txt"));
    // Upper-case letters have lower byte values, so MIXED.TXT sorts before Mixed.txt and
    // mixed.TXT.
    EXPECT_EQ(resolveDosPath("C:\\mixed.txt"), inHome("C/MIXED.TXT"));  // first in byte order, not folder order
}

TEST_F(PathTest, AbsolutePosixPathsKeepTheirRoot) {
    // A leading slash that starts a real host path is kept, not moved below drive C.
    EXPECT_EQ(resolveDosPath(inHome("C/doom/doom2.wad")), inHome("C/doom/doom2.wad"));
    EXPECT_EQ(resolveDosPath(inHome("C/DOOM/DOOM2.WAD")), inHome("C/doom/doom2.wad"));
    EXPECT_EQ(resolveDosPath(home.path() + "\\C\\DOOM\\DOOM2.WAD"), inHome("C/doom/doom2.wad"));
    EXPECT_EQ(resolveDosPath(""), "");
}

TEST_F(PathTest, RelativePathsStartInTheCurrentDirectory) {
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(inHome("C"));
    // The directory is read back because the system may report it with links resolved, unlike the
    // text of inHome.
    const std::string here = std::filesystem::current_path().string();
    EXPECT_EQ(resolveDosPath("DOOM\\DOOM2.WAD"), here + "/doom/doom2.wad");
    EXPECT_EQ(resolveDosPath("tmp.wad"), here + "/tmp.wad");
    std::filesystem::current_path(previous);
}

TEST_F(PathTest, TheWindowsDirectoryIsKiveditHomeAndIsCreated) {
    const std::string folder = inHome("sub/windows");
    ::setenv("KIVEDIT_HOME", (folder + "/").c_str(), 1);
    char buffer[256];
    // The result counts neither the terminator nor the slash that ended the variable, and both
    // missing folder levels are created.
    EXPECT_EQ(GetWindowsDirectory(buffer, sizeof buffer), folder.size());
    EXPECT_EQ(buffer, folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // Too small: the size needed, and no partial name.
    EXPECT_EQ(GetWindowsDirectory(buffer, static_cast<UINT>(folder.size())), folder.size() + 1);
    // A buffer of exactly the name's length has no room for the terminator.
    EXPECT_STREQ(buffer, "");
}

TEST_F(PathTest, WithoutKiveditHomeTheWindowsDirectoryIsInTheUsersConfigFolder) {
    char buffer[256];
    ::unsetenv("KIVEDIT_HOME");
    ::setenv("XDG_CONFIG_HOME", inHome("config").c_str(), 1);
    GetWindowsDirectory(buffer, sizeof buffer);
    EXPECT_EQ(buffer, inHome("config/kivedit"));
    ::setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored, as the XDG rules say
    ::setenv("HOME", inHome("user").c_str(), 1);
    GetWindowsDirectory(buffer, sizeof buffer);
    EXPECT_EQ(buffer, inHome("user/.config/kivedit"));
    // The drive folders move along with the Windows directory.
    EXPECT_EQ(resolveDosPath("C:\\DOOM"), inHome("user/.config/kivedit/C/DOOM"));
}

}  // namespace
