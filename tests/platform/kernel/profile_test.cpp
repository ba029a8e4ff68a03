/*
 * Checks reading and writing of configuration files in the INI format. Most tests write a file as
 * raw text, make one or more profile calls, and compare the returned value or the whole file byte
 * by byte. Reading forgives case and stray blanks and falls back to the caller's default. Writing
 * touches one line, keeps everything else as the user left it, and replaces the file in a way that
 * leaves the old one intact on failure. That failure is provoked through a global limit on output
 * bytes, which the fixture resets after each test.
 */
#include <algorithm>
#include <cstring>
#include <filesystem>

#include "base/output_file.h"
#include "tests/platform/kernel/kernel_fixture.h"

namespace {

// Puts the break after each line, and after the last one too unless finalBreak is false: "a" and
// "b" give "a\nb\n" or "a\nb".
std::string joinLines(const std::vector<std::string>& lines, const std::string& lineBreak, bool finalBreak = true) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        text += lines[i];
        if (i + 1 < lines.size() || finalBreak) text += lineBreak;
    }
    return text;
}

// The bytes are taken unchanged, so a mixed-up "\r\n" and "\n" shows in a comparison.
std::string readText(const std::string& path) {
    const auto bytes = readFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

void writeText(const std::string& path, const std::string& text) {
    writeFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Directory order is unspecified, so the names are sorted to compare reliably. Leftover temporary
// files would show up in this list.
std::vector<std::string> folderNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// A configuration file as a user leaves it: names in odd case and spacing, a
// quoted value, comments, and type tables whose lines are not key=value lines
// (one of them holds a "="), one of them given twice.
const std::vector<std::string> handWritten = {
    "; KivEdit settings",
    "[Config]",
    "doomdirectory = \"C:\\GAMES\\DOOM2\"",
    "  GridSize=  32   ",
    "ShowState=3",
    "",
    "[THINGS]",
    "   1,Player 1 start",
    "3004,Zombieman = former human",
    ";  2001,Shotgun",
    "-1,  odd, spacing ,\t",
    "[things]",
    "5,Blue key",
    "[LINETYPES]",
    "0,Normal",
};

class ProfileTest : public KernelTest {
protected:
    // Runs even when an ASSERT ends a test early, so a simulated failure cannot leak into the next
    // test.
    void TearDown() override { resetOutputFileSeam(); }
    const std::string ini = inHome("KIVEDIT.INI");
};

TEST_F(ProfileTest, ReadsNamesWithoutRegardToCaseOrBlanks) {
    writeText(ini, joinLines(handWritten, "\r\n"));
    char buffer[144];
    // The quotes around the value are removed and not counted, which leaves the 14 characters of
    // C:\GAMES\DOOM2.
    EXPECT_EQ(GetPrivateProfileString("CONFIG", "DoomDirectory", "C:\\DOOM", buffer, sizeof buffer, ini.c_str()), 14);
    EXPECT_STREQ(buffer, "C:\\GAMES\\DOOM2");
    // Blanks are ignored around the names passed in as well as around those in the file.
    EXPECT_EQ(GetPrivateProfileInt(" config ", "GRIDSIZE ", 8, ini.c_str()), 32u);
    EXPECT_EQ(GetPrivateProfileInt("CONFIG", "MainX", 7, ini.c_str()), 7u);
    EXPECT_EQ(GetPrivateProfileInt("NOSUCH", "GridSize", 7, ini.c_str()), 7u);
    // A missing file gives the default, just like a missing key or section.
    EXPECT_EQ(GetPrivateProfileInt("CONFIG", "GridSize", 7, inHome("missing.ini").c_str()), 7u);
    // The type table's line with "=" is a key of [THINGS] only: [Config] ends at the next header.
    EXPECT_EQ(GetPrivateProfileString("CONFIG", "3004,Zombieman", "none", buffer, sizeof buffer, ini.c_str()), 4);
    EXPECT_STREQ(buffer, "none");
}

TEST_F(ProfileTest, StringsAreCutToTheBuffer) {
    writeText(ini, "[CONFIG]\nDoomDirectory=C:\\DOOM\n");
    char buffer[8];
    // A size of 4 leaves room for three characters and the terminator, and the result counts the
    // characters stored, not the full length.
    EXPECT_EQ(GetPrivateProfileString("CONFIG", "DoomDirectory", "", buffer, 4, ini.c_str()), 3);
    EXPECT_STREQ(buffer, "C:\\");
    EXPECT_EQ(GetPrivateProfileString("CONFIG", "DoomDirectory", "", buffer, 1, ini.c_str()), 0);
    EXPECT_STREQ(buffer, "");
    // The default is cut in the same way as a stored value: ten characters become seven.
    EXPECT_EQ(GetPrivateProfileString("CONFIG", "Missing", "0123456789", buffer, sizeof buffer, ini.c_str()), 7);
    EXPECT_STREQ(buffer, "0123456");
    // A null section or key reads as a missing key; a null default as an empty one.
    EXPECT_EQ(GetPrivateProfileString(nullptr, "DoomDirectory", "dflt", buffer, sizeof buffer, ini.c_str()), 4);
    EXPECT_EQ(GetPrivateProfileString("CONFIG", nullptr, "dflt", buffer, sizeof buffer, ini.c_str()), 4);
    EXPECT_EQ(GetPrivateProfileString("CONFIG", "Missing", nullptr, buffer, sizeof buffer, ini.c_str()), 0);
    EXPECT_STREQ(buffer, "");
}

TEST_F(ProfileTest, IntegersAreDecimalWithASignAndStopAtTheFirstOtherCharacter) {
    struct Case {
        const char* value;
        UINT expected;
    };
    // The value "0x10" gives 0 and not the default, because a digit was read before the x. Quotes
    // come off before the number is parsed, so "\"16\"" gives 16. 4294967297 is 2^32 + 1 and so
    // wraps to 1.
    const Case cases[] = {
        {"32", 32},       {"  -5", static_cast<UINT>(-5)},
        {"+7", 7},        {"12abc", 12},
        {"0x10", 0},      {"\"16\"", 16},
        {"70000", 70000}, {"4294967297", 1},  // wraps modulo 2^32
        {"abc", 99},      {"", 99},
        {"-", 99},        {"+ 5", 99},  // no digits: the default
    };
    for (const Case& c : cases) {
        writeText(ini, std::string("[CONFIG]\nKey=") + c.value + "\n");
        EXPECT_EQ(GetPrivateProfileInt("CONFIG", "Key", 99, ini.c_str()), c.expected) << "value \"" << c.value << '"';
    }
    writeText(ini, "[CONFIG]\nMainX=-4\n");
    // A negative number comes back as a large unsigned one, here 4294967292. Narrowing it to 16
    // bits gives -4 again, so window positions left of the screen survive.
    EXPECT_EQ(static_cast<int16_t>(GetPrivateProfileInt("CONFIG", "MainX", 0, ini.c_str())), -4);
}

class ProfileLineBreakTest : public ProfileTest, public ::testing::WithParamInterface<const char*> {};

// The three writes cover the three cases: replacing a value, adding a key to an existing section,
// and adding a section. The file is then compared as a whole, so a change to any other line would
// show.
TEST_P(ProfileLineBreakTest, WritesChangeOnlyTheirLineAndKeepTheFileLineBreaks) {
    const std::string lineBreak = GetParam();
    writeText(ini, joinLines(handWritten, lineBreak));

    ASSERT_TRUE(WritePrivateProfileString("CONFIG", "GridSize", "16", ini.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("CONFIG", "MainX", "-4", ini.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("Editor", "Mode", "1", ini.c_str()));

    std::vector<std::string> expected = handWritten;
    // The blanks that followed the old value go with it.
    expected[3] = "  GridSize=  16";                          // the key's spelling and spacing stay
    // Index 5 is the empty line before [THINGS]. The new key goes above it, so the gap between the
    // sections stays.
    expected.insert(expected.begin() + 5, "MainX=-4");        // after the section's last filled line
    expected.insert(expected.end(), {"[Editor]", "Mode=1"});  // a new section at the end
    EXPECT_EQ(readText(ini), joinLines(expected, lineBreak));
    EXPECT_EQ(folderNames(home.path()), std::vector<std::string>{"KIVEDIT.INI"});  // no temporary left
}

INSTANTIATE_TEST_SUITE_P(LineBreaks, ProfileLineBreakTest, ::testing::Values("\n", "\r\n"));

TEST_F(ProfileTest, AFileWithoutAFinalLineBreakGetsOneOnlyWhereALineIsAdded) {
    writeText(ini, "[CONFIG]\r\nGridSize=32");
    ASSERT_TRUE(WritePrivateProfileString("CONFIG", "GridSize", "8", ini.c_str()));
    // Replacing the last line does not add a break the user did not have.
    EXPECT_EQ(readText(ini), "[CONFIG]\r\nGridSize=8");
    ASSERT_TRUE(WritePrivateProfileString("CONFIG", "ShowState", "2", ini.c_str()));
    // The old last line has to be ended first, or the new key would run on from its value. The
    // break used is the file's own "\r\n".
    EXPECT_EQ(readText(ini), "[CONFIG]\r\nGridSize=8\r\nShowState=2\r\n");

    writeText(ini, "[THINGS]\n1,Player 1 start");
    ASSERT_TRUE(WritePrivateProfileString("CONFIG", "GridSize", "8", ini.c_str()));
    // A new section needs the same care: its header must not end up on the unfinished line of the
    // type table.
    EXPECT_EQ(readText(ini), "[THINGS]\n1,Player 1 start\n[CONFIG]\nGridSize=8\n");
}

TEST_F(ProfileTest, TheFirstOfDuplicateSectionsAndKeysIsReadAndWritten) {
    writeText(ini, "[CONFIG]\nGridSize=1\ngridsize=2\n[config]\nGridSize=3\nMainX=5\n");
    EXPECT_EQ(GetPrivateProfileInt("CONFIG", "GridSize", 0, ini.c_str()), 1u);
    // The search stops at the first matching section, so MainX=5 in the second one is not found
    // and the default 0 comes back.
    EXPECT_EQ(GetPrivateProfileInt("CONFIG", "MainX", 0, ini.c_str()), 0u);  // the later section is shadowed
    ASSERT_TRUE(WritePrivateProfileString("CONFIG", "GridSize", "9", ini.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("CONFIG", "MainX", "6", ini.c_str()));
    // Writing follows the same rule as reading. MainX is added to the first section and not
    // changed in the second, or the next read would not find the new value.
    EXPECT_EQ(readText(ini), "[CONFIG]\nGridSize=9\ngridsize=2\nMainX=6\n[config]\nGridSize=3\nMainX=5\n");
    EXPECT_EQ(GetPrivateProfileInt("CONFIG", "MainX", 0, ini.c_str()), 6u);
}

TEST_F(ProfileTest, AWriteCreatesAMissingFileAndFolders) {
    // Unlike _lcreat, a profile write makes the missing folders of its path.
    ASSERT_TRUE(WritePrivateProfileString("CONFIG", "GridSize", "16", "C:\\NEW\\PLACE\\KIV.INI"));
    EXPECT_EQ(readText(inHome("C/NEW/PLACE/KIV.INI")), "[CONFIG]\nGridSize=16\n");
}

TEST_F(ProfileTest, TheConfigurationPathFindsTheFileInAnyCase) {
    // The editor names its file as the Windows directory followed by "\KIVEDIT.INI".
    writeText(inHome("kivedit.ini"), "[CONFIG]\nGridSize=64\n");
    char configPath[144];
    ASSERT_GT(GetWindowsDirectory(configPath, sizeof configPath), 0u);
    // The path now mixes the host's slashes with one backslash, and its file name differs in case
    // from the one on disk.
    std::strcat(configPath, "\\KIVEDIT.INI");
    EXPECT_EQ(GetPrivateProfileInt("CONFIG", "GridSize", 32, configPath), 64u);
    ASSERT_TRUE(WritePrivateProfileString("CONFIG", "GridSize", "8", configPath));
    EXPECT_EQ(readText(inHome("kivedit.ini")), "[CONFIG]\nGridSize=8\n");
    // The rewritten file keeps its lower-case name. A second file in upper case would win the next
    // lookup as the exact match and hide the user's settings.
    EXPECT_EQ(folderNames(home.path()), std::vector<std::string>{"kivedit.ini"});
}

TEST_F(ProfileTest, AFailedReplaceLeavesTheOldFile) {
    const std::string original = joinLines(handWritten, "\n");
    writeText(ini, original);
    // The file is longer than ten bytes, so the write breaks off partway through.
    outputFileFailAfterBytes = 10;
    EXPECT_FALSE(WritePrivateProfileString("CONFIG", "GridSize", "16", ini.c_str()));
    EXPECT_EQ(readText(ini), original);
    EXPECT_EQ(folderNames(home.path()), std::vector<std::string>{"KIVEDIT.INI"});
    // Writing the value the file already holds needs no write at all.
    outputFileFailAfterBytes = 0;
    // No byte can be written at this limit, so success shows that the values were compared first.
    EXPECT_TRUE(WritePrivateProfileString("config", "gridsize", "32", ini.c_str()));
    EXPECT_EQ(readText(ini), original);
}

TEST_F(ProfileTest, WritesThatWouldBreakTheFileAreRefused) {
    const std::string original = "[CONFIG]\nGridSize=32\n";
    writeText(ini, original);
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    // A line break in a value would start a new line, and "16\n[X]" would even open a section.
    // Names holding "=" or "]", or starting with "[" or ";", would be read back as something else.
    // Blank names are refused as well, and a null key or value is an error here, not a request to
    // delete.
    const Case cases[] = {
        {"CONFIG", "GridSize", "16\n[X]"},
        {"CONFIG", "GridSize", "16\r"},
        {"CONFIG", "Grid=Size", "1"},
        {"CON]FIG", "GridSize", "1"},
        {"CONFIG", "[Grid", "1"},
        {"CONFIG", ";Grid", "1"},
        {"CONFIG", "  ", "1"},
        {"", "GridSize", "1"},
        {"CONFIG", "GridSize", nullptr},
        {"CONFIG", nullptr, "1"},
        {nullptr, "GridSize", "1"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, ini.c_str()))
            << (c.section ? c.section : "null") << " / " << (c.key ? c.key : "null");
    }
    EXPECT_FALSE(WritePrivateProfileString("CONFIG", "GridSize", "1", nullptr));
    EXPECT_FALSE(WritePrivateProfileString("CONFIG", "GridSize", "1", home.path().c_str()));  // a folder
    // All the refused writes aimed at the same file, so one comparison at the end covers them
    // together.
    EXPECT_EQ(readText(ini), original);
}

}  // namespace
