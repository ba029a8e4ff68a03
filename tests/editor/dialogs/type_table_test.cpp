/*
 * Checks how the text of a configuration file becomes the numbered descriptions in the editors'
 * type lists. The first tests pass strings straight to readTypeSection and typeTableLines, without
 * a window. The later ones start the editor with a given configuration and look at the list
 * controls, where each entry carries its type number as item data. The last test takes the sample
 * configuration through parsing, a start and an exit, and compares the tables before and after.
 */
#include "editor/dialogs/type_table.h"

#include <algorithm>

#include "editor/settings/shell_state.h"
#include "editor/shell/startup.h"
#include "tests/editor/dialogs/dialogs_fixture.h"

namespace {

using Entries = std::vector<TypeEntry>;

TEST(TypeTableTest, SectionsReadAsTheFileFormatSays) {
    // "1," and 129 letters fill exactly 131 characters, the most one line holds. The remaining 69
    // start with "9,", so they read as an entry of their own and not as the tail of the first
    // text.
    const std::string long200 = "1," + std::string(129, 'a') + "9,tail" + std::string(63, 'b');
    struct Case {
        const char* name;
        // A std::string, because one case holds a zero byte that would end a C string early. That
        // case passes its length of 15: nine bytes for the header line and six for the entry.
        std::string file;
        const char* header;
        Entries entries;
    };
    // Numbers are reduced to 16 bits: 70000 - 65536 gives 4464, and -70000 + 65536 gives -4464.
    // Text without digits before the comma counts as 0. In the last case the cut falls after 131
    // characters, so "[2,x" becomes a line that ends the section and "3,y" is not read.
    const Case cases[] = {
        {"a section between others ends at the next \"[\"",
         "[CONFIG]\nA=1\n[THINGS]\n1,One\n2,Two\n[LINETYPES]\n3,Three\n",
         thingTypesHeader,
         {{1, "One"}, {2, "Two"}}},
        {"a second header ends the first section",
         "[THINGS]\n1,One\n[THINGS]\n2,Two\n",
         thingTypesHeader,
         {{1, "One"}}},
        {"a lower-case header is no header", "[things]\n1,One\n", thingTypesHeader, {}},
        {"a header followed by a blank is no header", "[THINGS] \n1,One\n", thingTypesHeader, {}},
        {"no section", "[CONFIG]\nA=1\n", sectorTypesHeader, {}},
        {"an empty section", "[SPECIAL]\n[THINGS]\n1,One\n", sectorTypesHeader, {}},
        {"blanks before the number; the text keeps its blanks and commas",
         "[SPECIAL]\n \t 7, Light blinks, fast \n",
         sectorTypesHeader,
         {{7, " Light blinks, fast "}}},
        {"signs, letters, wrapping",
         "[SPECIAL]\n-5,minus\n+6,plus\nabc,letters\n70000,wraps\n-70000,wraps back\n",
         sectorTypesHeader,
         {{-5, "minus"}, {6, "plus"}, {0, "letters"}, {4464, "wraps"}, {-4464, "wraps back"}}},
        {"digits beyond any integer wrap digit by digit",
         "[SPECIAL]\n18446744073709551617,long\n",
         sectorTypesHeader,
         {{1, "long"}}},  // 2^64 + 1
        {"empty lines skipped, an empty text kept", "[SPECIAL]\n\n1,\n\n", sectorTypesHeader, {{1, ""}}},
        {"a line without a comma is skipped", "[SPECIAL]\n1 no comma\n2,two\n", sectorTypesHeader, {{2, "two"}}},
        {"CR LF line ends read as LF", "[THINGS]\r\n1,One\r\n2,Two\r\n", thingTypesHeader, {{1, "One"}, {2, "Two"}}},
        {"a last line without a break", "[THINGS]\n1,One\n2,Two", thingTypesHeader, {{1, "One"}, {2, "Two"}}},
        {"a 200-character line is two lines",
         "[THINGS]\n" + long200 + "\n",
         thingTypesHeader,
         {{1, std::string(129, 'a')}, {9, "tail" + std::string(63, 'b')}}},
        {"any bytes", std::string("[THINGS]\n\0\xFF,\x01\xE9\n", 15), thingTypesHeader, {{0, "\x01\xE9"}}},
        {"a cut line that starts with \"[\" ends the section",
         "[THINGS]\n1," + std::string(129, 'a') + "[2,x\n3,y\n",
         thingTypesHeader,
         {{1, std::string(129, 'a')}}},
    };
    for (const Case& c : cases) EXPECT_EQ(readTypeSection(c.file, c.header), c.entries) << c.name;
}

TEST(TypeTableTest, LinesOf131Characters) {
    const std::string full(131, 'x');
    // A break right after the 131st character ends that line and adds no empty one.
    EXPECT_EQ(typeTableLines(full + "\nnext"), (std::vector<std::string>{full, "next"}));
    // Here 133 characters come before the break, so the last two become the next line.
    EXPECT_EQ(typeTableLines(full + "yz\n"), (std::vector<std::string>{full, "yz"}));
    // Carriage returns vanish even inside a line. The second break yields an empty line, but
    // nothing follows for a third.
    EXPECT_EQ(typeTableLines("a\r\rb\n\n"), (std::vector<std::string>{"ab", ""}));
    EXPECT_TRUE(typeTableLines("").empty());
}

// The Thing Editor's list 10 holds [THINGS].
class TypeListTest : public DialogsTest {
protected:
    static constexpr int list = 10;
};

TEST_F(TypeListTest, SortedDescriptionsCarryTheirNumbers) {
    // The entries are out of order and hold both kinds of double: the text "Shotgun guy" has
    // numbers 9 and 3004, and the number 3004 has two texts. The lower-case "a negative" still
    // sorts before "Shotgun", so letter case does not decide the order.
    startWith(gameWad(),
              "[CONFIG]\nGridSnap=1\n[THINGS]\n3004,Zombieman\n-1,a negative\n9,Shotgun guy\n"
              "2001,Shotgun\n3004,Shotgun guy\n");
    const HWND dialog = thingEditorWindow;
    EXPECT_EQ(listTexts(dialog, list),
              (std::vector<std::string>{"a negative", "Shotgun", "Shotgun guy", "Shotgun guy", "Zombieman"}));
    // Equal texts stay in file order.
    EXPECT_EQ(listData(dialog, list), (std::vector<int32_t>{-1, 2001, 9, 3004, 3004}));
    EXPECT_EQ(selectedIndex(dialog, list), 0);

    struct Case {
        int16_t number;
        int selected;
    };
    // 3004 is found twice: the first in list order wins. 5 is not there.
    for (const Case c : {Case{3004, 3}, Case{-1, 0}, Case{9, 2}, Case{5, -1}}) {
        // A number that is not in the list clears the selection; it does not leave the previous
        // one standing.
        selectTypeByNumber(dialog, list, c.number);
        EXPECT_EQ(selectedIndex(dialog, list), c.selected) << c.number;
        if (c.selected >= 0) {
            EXPECT_EQ(selectedTypeNumber(dialog, list), c.number);
        }
    }
    // The loop ended with 5, which left nothing selected. The result is nullopt and not -1, since
    // -1 is a valid type number in this very list.
    EXPECT_EQ(selectedTypeNumber(dialog, list), std::nullopt);
}

TEST_F(TypeListTest, NoFileLeavesTheListEmpty) {
    startWith(gameWad());
    EXPECT_TRUE(listTexts(thingEditorWindow, list).empty());
    EXPECT_EQ(selectedIndex(thingEditorWindow, list), -1);
}

TEST_F(TypeListTest, NoSectionLeavesTheListEmpty) {
    startWith(gameWad(), "[CONFIG]\nGridSnap=1\n[things]\n1,lower case\n");
    EXPECT_TRUE(listTexts(thingEditorWindow, list).empty());
    // Choosing a number in an empty list must leave it without a selection.
    selectTypeByNumber(thingEditorWindow, list, 1);
    EXPECT_EQ(selectedIndex(thingEditorWindow, list), -1);
    EXPECT_EQ(selectedTypeNumber(thingEditorWindow, list), std::nullopt);
}

TEST_F(TypeListTest, EachEditorReadsItsOwnSection) {
    // One entry for each section, with different texts, so a list filled from the wrong section
    // shows at once.
    startWith(gameWad(), "[THINGS]\n1,thing\n[LINETYPES]\n2,line\n[SPECIAL]\n3,sector\n");
    EXPECT_EQ(listTexts(thingEditorWindow, 10), (std::vector<std::string>{"thing"}));
    EXPECT_EQ(listTexts(linedefEditorWindow, 10), (std::vector<std::string>{"line"}));
    EXPECT_EQ(listTexts(sectorEditorWindow, 16), (std::vector<std::string>{"sector"}));
    for (const HWND editor : {thingEditorWindow, linedefEditorWindow}) EXPECT_EQ(selectedIndex(editor, 10), 0);
    // The sector list has control id 16, where the other two editors use 10.
    EXPECT_EQ(selectedIndex(sectorEditorWindow, 16), 0);
}

}  // namespace

namespace {

// The sample configuration that scripts/run puts in place: every table
// loads whole, and exit adds the editor's keys without touching the tables.
TEST_F(TypeListTest, TheSampleConfigurationHoldsTheGameTables) {
    const std::vector<uint8_t> sample = readFileBytes(SAMPLE_CONFIGURATION);
    const std::string text(sample.begin(), sample.end());
    struct Table {
        const char* header;
        size_t entries;
    };
    // The counts belong to the sample file and change with it. A line without a comma is skipped
    // when read, so it would lower the count.
    for (const Table t : {Table{thingTypesHeader, 123}, Table{lineTypesHeader, 140}, Table{sectorTypesHeader, 16}}) {
        const std::vector<TypeEntry> entries = readTypeSection(text, t.header);
        EXPECT_EQ(entries.size(), t.entries) << t.header;
        std::vector<int16_t> numbers;
        for (const TypeEntry& e : entries) numbers.push_back(e.number);
        // Sorting puts equal numbers side by side for adjacent_find. A number must be unique
        // because selecting by number stops at the first match, which would leave a second entry
        // out of reach.
        std::sort(numbers.begin(), numbers.end());
        EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end()) << t.header << ": a number twice";
    }
    // The file has to be in place before start(), which fills the lists from it.
    writeIni(text);
    start();
    struct Pick {
        HWND editor;
        int list;
        int16_t number;
        const char* description;
    };
    for (const Pick p :
         {Pick{thingEditorWindow, 10, 3001, "Monster: imp"}, Pick{thingEditorWindow, 10, 1, "Start: player 1"},
          Pick{linedefEditorWindow, 10, 11, "Exit: to the next level (switch once)"},
          Pick{linedefEditorWindow, 10, 0, "None (an ordinary line)"},
          Pick{sectorEditorWindow, 16, 9, "Secret area"}}) {
        selectTypeByNumber(p.editor, p.list, p.number);
        EXPECT_EQ(selectedText(p.editor, p.list), p.description) << p.number;
    }
    // The editor has to shut down before the file is read back, as it adds its own keys on exit.
    // The tables are then compared entry by entry, order included, with the text read at the
    // beginning.
    DestroyWindow(mainWindow);
    closeEditor(0);
    const std::string after = readIni();
    for (const char* header : {thingTypesHeader, lineTypesHeader, sectorTypesHeader})
        EXPECT_EQ(readTypeSection(after, header), readTypeSection(text, header)) << header;
    EXPECT_NE(after.find("[CONFIG]"), std::string::npos);
}

}  // namespace
