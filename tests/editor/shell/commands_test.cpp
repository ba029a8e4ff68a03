/*
 * Drives the running editor by menu commands and checks what follows: windows shown, titles, the
 * loaded level and the files on disk. Dialogs are answered in advance, file dialogs from the queue
 * fileAnswers and the level chooser by a handler given to answerNextDialog, so an answer has to be
 * in place before the command that needs it. What was shown is then read from fileDialogs and
 * messages, which grow during a test unless it clears them. The tests go from mode switches
 * through opening a level to saving, with its refusals and failures, and end with painted pixels.
 */
#include <unistd.h>

#include <filesystem>

#include "base/output_file.h"
#include "editor/level/level.h"
#include "editor/resources/resource_ids.h"
#include "editor/settings/shell_state.h"
#include "editor/shell/file_commands.h"
#include "editor/state/view_state.h"
#include "editor/view/map_draw.h"
#include "platform/gdi/gdi.h"
#include "platform/user/commdlg.h"
#include "tests/editor/shell/editor_fixture.h"
#include "tests/support/output_targets.h"
#include "wad/lump_name.h"

namespace {

class CommandsTest : public EditorTest {
protected:
    // start() is a step of its own, apart from EditorTest::SetUp, so that a test with its own
    // settings file can write it between the two. The tests here need no such file, so the editor
    // is started for them.
    void SetUp() override {
        EditorTest::SetUp();
        start();
    }
    // The seam goes first, so that a failure point or size limit set by a test is gone before the
    // base class cleans up and before the next test saves.
    void TearDown() override {
        resetOutputFileSeam();
        EditorTest::TearDown();
    }

    std::string writeWad(const char* name, const WadBuilder& wad) const {
        const std::string path = home.file(name);
        wad.writeTo(path);
        return path;
    }
    // Three levels whose vertex counts are 1, 2 and 3.
    std::string threeLevels() const {
        WadBuilder wad;
        for (int n = 1; n <= 3; ++n) {
            LevelRecords records;
            // The number of vertexes tells the levels apart after a load: a count of 2 means that
            // MAP02 was taken.
            records.vertexes.assign(static_cast<size_t>(n), Vertex{0, 0});
            addLevel(wad, ("MAP0" + std::to_string(n)).c_str(), records);
        }
        return writeWad("three.wad", wad);
    }
    void open(const std::string& path) {
        // Queued first, because the dialog asks for its answer while the command is still running.
        fileAnswers.push_back(path);
        command(cmOpen);
    }
    bool isChecked(int item) const {
        // MF_BYCOMMAND looks the item up by its command id, so its place in the menus does not
        // matter.
        return (GetMenuState(GetMenu(mainWindow), static_cast<UINT>(item), MF_BYCOMMAND) & MF_CHECKED) != 0;
    }
};

// A file without a chooser must not bring one up; if it does, the test
// fails and the dialog is cancelled instead of waiting for ever.
void expectNoDialog() {
    answerNextDialog([](HWND dialog) {
        // ADD_FAILURE records the failure and goes on, so EndDialog is still reached and the
        // dialog's modal loop ends.
        ADD_FAILURE() << "unexpected dialog " << windowText(dialog);
        EndDialog(dialog, 0);
    });
}

std::vector<std::string> listItems(HWND dialog) {
    std::vector<std::string> items;
    // An error comes back as a negative count; the loop then does not run and the result is empty.
    const LRESULT count = SendDlgItemMessage(dialog, idLevelList, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // LB_GETTEXT is not told the size of the buffer, so an item has to fit in 64 bytes with
        // its closing zero. The level names used here have 5 characters.
        char text[64] = {};
        SendDlgItemMessage(dialog, idLevelList, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

TEST_F(CommandsTest, ViewMenuChecksTheModeAndShowsItsEditor) {
    struct Step {
        int command;
        int16_t mode;
        bool thingEditor, sectorEditor;
    };
    // The editor starts in thing mode and no step repeats the one before it, so each is a real
    // switch. That matters: choosing the active mode does nothing and would leave the Linedef and
    // Sidedef Editors on the screen.
    const Step steps[] = {
        {cmVertexMode, vertexMode, false, false},   {cmSectorMode, sectorMode, false, true},
        {cmLinedefMode, linedefMode, false, false}, {cmThingMode, thingMode, true, false},
        {cmSectorMode, sectorMode, false, true},    {cmThingMode, thingMode, true, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.command);
        // The Linedef and Sidedef Editors come up from linedef mode; every
        // switch puts them away.
        ShowWindow(linedefEditorWindow, SW_SHOW);
        ShowWindow(sidedefEditorWindow, SW_SHOW);
        command(step.command);
        EXPECT_EQ(editMode, step.mode);
        // The loop relies on the mode ids being consecutive from cmThingMode to cmSectorMode.
        // Looking at the other items too shows that the old check mark is taken away, not just the
        // new one set.
        for (int item = cmThingMode; item <= cmSectorMode; ++item)
            EXPECT_EQ(isChecked(item), item == step.command) << "menu item " << item;
        EXPECT_EQ(bool(IsWindowVisible(thingEditorWindow)), step.thingEditor);
        EXPECT_EQ(bool(IsWindowVisible(sectorEditorWindow)), step.sectorEditor);
        EXPECT_FALSE(IsWindowVisible(linedefEditorWindow));
        EXPECT_FALSE(IsWindowVisible(sidedefEditorWindow));
        EXPECT_TRUE(IsWindowVisible(buttonBarWindow)) << "the Zoom/Pan window is never hidden";
    }
}

TEST_F(CommandsTest, ChoosingTheActiveModeChangesNothing) {
    // Paints what is pending from start-up; otherwise there could be an update rectangle whatever
    // the command did.
    UpdateWindow(mainWindow);
    // A mode switch would hide this window, so its being visible afterwards tells that none took
    // place.
    ShowWindow(linedefEditorWindow, SW_SHOW);
    command(cmThingMode);
    RECT update{};
    EXPECT_FALSE(GetUpdateRect(mainWindow, &update, FALSE)) << "no repaint";
    EXPECT_TRUE(IsWindowVisible(linedefEditorWindow));
    command(cmVertexMode);
    EXPECT_TRUE(GetUpdateRect(mainWindow, &update, FALSE)) << "a switch repaints";
}

TEST_F(CommandsTest, OpenShowsTheWadFileDialog) {
    // An empty answer stands for a cancelled dialog.
    fileAnswers.push_back(std::nullopt);
    SetWindowText(mainWindow, "before");
    command(cmOpen);
    ASSERT_EQ(fileDialogs.size(), 1u);
    const FileDialogShown& shown = fileDialogs[0];
    EXPECT_FALSE(shown.save);
    EXPECT_EQ(shown.owner, mainWindow);
    const std::vector<std::pair<std::string, std::string>> filters{{"Data files (*.wad)", "*.wad"},
                                                                   {"All files (*.*)", "*.*"}};
    EXPECT_EQ(shown.filters, filters);
    EXPECT_EQ(shown.filterIndex, 1);
    // The mask picks out the two flags that matter, so others may be set without failing the test.
    EXPECT_EQ(shown.flags & (OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST), OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
    EXPECT_EQ(shown.initialFile, "");
    EXPECT_EQ(shown.title, "");
    EXPECT_EQ(windowText(mainWindow), "before") << "a cancelled dialog changes nothing";
    EXPECT_EQ(level.lumpTotal(), 0);
}

TEST_F(CommandsTest, OpenThroughTheLevelChooser) {
    const std::string path = threeLevels();
    struct Case {
        const char* how;
        std::function<void(HWND)> answer;
        int vertexes;  // -1: cancelled, no level
    };
    // The first case sets no selection, so it needs the first item to be selected already.
    // LB_SETCURSEL sends no notification, hence the double click is sent by hand as LBN_DBLCLK.
    // Esc is posted to the focused control as a key press, so that it passes through the dialog's
    // message loop, where it becomes a cancel.
    const Case cases[] = {
        {"OK on the first item", [](HWND d) { SendMessage(d, WM_COMMAND, IDOK, 0); }, 1},
        {"OK on the second item",
         [](HWND d) {
             SendDlgItemMessage(d, idLevelList, LB_SETCURSEL, 1, 0);
             SendMessage(d, WM_COMMAND, IDOK, 0);
         },
         2},
        {"double click",
         [](HWND d) {
             SendDlgItemMessage(d, idLevelList, LB_SETCURSEL, 2, 0);
             SendMessage(d, WM_COMMAND, MAKEWPARAM(idLevelList, LBN_DBLCLK),
                         reinterpret_cast<LPARAM>(GetDlgItem(d, idLevelList)));
         },
         3},
        {"close box", [](HWND d) { SendMessage(d, WM_CLOSE, 0, 0); }, -1},
        {"Esc", [](HWND) { PostMessage(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0); }, -1},
    };
    // The cases share one editor, in this order. The cancelled ones come after a level with 3
    // vertexes was loaded, so they also show that the old level is cleared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        SetWindowText(mainWindow, "before");
        // The handler runs inside open(), while c is still alive, so it may capture by reference.
        answerNextDialog([&](HWND dialog) {
            EXPECT_EQ(windowText(dialog), "Select Level to Edit");
            EXPECT_EQ(listItems(dialog), (std::vector<std::string>{"MAP01", "MAP02", "MAP03"}));
            c.answer(dialog);
        });
        open(path);
        EXPECT_EQ(windowText(mainWindow), "Kiv Edit - three.wad") << "the title changes even when cancelled";
        EXPECT_TRUE(messages.empty());
        if (c.vertexes < 0) {
            EXPECT_EQ(level.lumpTotal(), 0);
            EXPECT_EQ(level.vertexes, nullptr);
            EXPECT_EQ(level.directory.size(), 33u) << "the file's directory stays";
        } else {
            ASSERT_NE(level.vertexes, nullptr);
            EXPECT_EQ(level.vertexes->count(), c.vertexes);
            // Counts the chosen level's lumps, its marker included, and not the 33 entries of the
            // whole file.
            EXPECT_EQ(level.lumpTotal(), 11);
            EXPECT_EQ(currentVertex, 0);
        }
    }
}

// A one-level patch file is loaded whole, with its extra lumps.
TEST_F(CommandsTest, OpenOneLevelFileWithoutChooser) {
    WadBuilder wad;
    LevelRecords records;
    records.things = {{10, 20, 90, 1, 7}};
    addLevel(wad, "MAP05", records);
    wad.lump("README", {'h', 'i'});
    expectNoDialog();
    open(writeWad("one.wad", wad));
    EXPECT_EQ(windowText(mainWindow), "Kiv Edit - one.wad");
    // The level's 11 lumps and README: with a single level in the file, the lump after it is kept
    // too.
    EXPECT_EQ(level.lumpTotal(), 12);
    ASSERT_NE(level.things, nullptr);
    EXPECT_EQ(level.things->count(), 1);
    // After a load the first record of a kind is the current one; -1 means that there is none, as
    // with the linedefs here.
    EXPECT_EQ(currentThing, 0);
    EXPECT_EQ(currentLinedef, -1);
}

// A DOOM level named by episode and mission: no chooser, the whole
// directory, and of two THINGS lumps the later one is edited.
TEST_F(CommandsTest, OpenFileWithoutMapEntries) {
    WadBuilder wad;
    wad.marker("E1M1").lump("THINGS", std::vector<uint8_t>(10)).lump("THINGS", std::vector<uint8_t>(30));
    expectNoDialog();
    open(writeWad("e1m1.wad", wad));
    EXPECT_EQ(level.lumpTotal(), 3);
    ASSERT_NE(level.things, nullptr);
    // 30 bytes at 10 a thing make 3; the earlier lump of 10 bytes would give 1.
    EXPECT_EQ(level.things->count(), 3);
    EXPECT_EQ(windowText(mainWindow), "Kiv Edit - e1m1.wad");
}

// New, then Save: Save As is asked (nothing is named yet) and writes the
// empty level's 188 bytes; a second Save asks nothing.
TEST_F(CommandsTest, NewThenSave) {
    command(cmNew);
    EXPECT_EQ(windowText(mainWindow), "Kiv Edit - Untitiled");
    EXPECT_EQ(level.lumpTotal(), 11);
    const std::string path = home.file("new.wad");
    fileAnswers.push_back(path);
    command(cmSave);
    ASSERT_EQ(fileDialogs.size(), 1u);
    const FileDialogShown& shown = fileDialogs[0];
    EXPECT_TRUE(shown.save);
    EXPECT_EQ(shown.initialFile, "");
    EXPECT_EQ(shown.defaultExtension, "WAD");
    EXPECT_EQ(shown.filterIndex, 1);
    // Of the two flags in the mask, the path check is set and the overwrite prompt is not.
    EXPECT_EQ(shown.flags & (OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT), OFN_PATHMUSTEXIST);
    EXPECT_EQ(readFileBytes(path).size(), 188u);
    EXPECT_EQ(currentFileName, path);
    // Save As puts the full path in the title, where Open puts just the file name.
    EXPECT_EQ(windowText(mainWindow), "Kiv Edit - " + path);
    level.things->add(Thing{1, 2, 3, 4, 5});
    command(cmSave);
    EXPECT_EQ(fileDialogs.size(), 1u);
    // One more thing adds 10 bytes to the 188. No second dialog came up because currentFileName
    // now holds the name.
    EXPECT_EQ(readFileBytes(path).size(), 198u);
    EXPECT_TRUE(messages.empty());
}

TEST_F(CommandsTest, SaveAfterOpenAsksForAName) {
    WadBuilder wad;
    addLevel(wad, "MAP01", LevelRecords{});
    expectNoDialog();
    open(writeWad("one.wad", wad));
    fileAnswers.push_back(std::nullopt);
    command(cmSave);
    // Dialog 0 is the one from open(). Save does not take the opened file as its target and
    // suggests no name either, so the user has to choose where the level goes.
    ASSERT_EQ(fileDialogs.size(), 2u);
    EXPECT_TRUE(fileDialogs[1].save);
    EXPECT_EQ(fileDialogs[1].initialFile, "");
}

// With no level (at start-up, or after a cancelled chooser) nothing is saved:
// no dialog, and the file the user opened stays as it was.
TEST_F(CommandsTest, WithoutALevelNothingIsSaved) {
    WadBuilder wad;
    addLevel(wad, "MAP01", LevelRecords{});
    addLevel(wad, "MAP02", LevelRecords{});
    const std::string path = writeWad("two.wad", wad);
    const std::vector<uint8_t> original = readFileBytes(path);
    // Pass 0 is the editor as started. Pass 1 opens the file and closes the chooser, which comes
    // up because the file has two levels; a single one would be loaded at once.
    for (int cancelled = 0; cancelled < 2; ++cancelled) {
        if (cancelled) {
            answerNextDialog([](HWND dialog) { SendMessage(dialog, WM_CLOSE, 0, 0); });
            open(path);
            ASSERT_EQ(level.lumpTotal(), 0);
        }
        for (int cmd : {cmSave, cmSaveAs}) {
            // Counted anew for each command, since open() adds a dialog of its own in pass 1.
            const size_t dialogsBefore = fileDialogs.size();
            messages.clear();
            command(cmd);
            EXPECT_EQ(fileDialogs.size(), dialogsBefore);
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0], "There is no level to save. Open a level or start a new one first.");
        }
    }
    EXPECT_EQ(readFileBytes(path), original);
}

// The game's WAD is the same file under any form of its path: the editor
// never writes it.
TEST_F(CommandsTest, GameWadUnderAnyFormOfItsPath) {
    // The link leads to the game's file and counts as it. The copy has the same bytes but is a
    // file of its own, so what matters is the file reached and not its content.
    std::filesystem::create_symlink(gameWadFile(), home.file("link.wad"));
    std::filesystem::copy_file(gameWadFile(), home.file("copy.wad"));
    const std::string cwd = std::filesystem::current_path();
    // The relative case, C/DOOM/DOOM2.WAD, works just when the home folder is the working
    // directory. That directory belongs to the whole process, so it is put back at the end; a
    // failed EXPECT in the loop goes on and does not skip that step.
    ASSERT_EQ(chdir(home.path().c_str()), 0);
    struct Case {
        std::string path;
        bool gameWad;
    };
    // Drive C: is the folder C under home, and letter case does not count, so the drive forms and
    // the home forms lead to one file. The last case is a different name in the same folder.
    const Case cases[] = {
        {"C:\\DOOM\\DOOM2.WAD", true},
        {"c:\\doom\\doom2.wad", true},
        {"C:/DOOM/DOOM2.WAD", true},
        {gameWadFile(), true},
        {home.path() + "/C/DOOM/doom2.wad", true},
        {home.path() + "/C/./DOOM/../DOOM//DOOM2.WAD", true},
        {"C/DOOM/DOOM2.WAD", true},
        {home.file("link.wad"), true},
        {home.file("copy.wad"), false},
        {home.path() + "/C/DOOM/DOOM3.WAD", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isGameWad(c.path), c.gameWad) << c.path;
    ASSERT_EQ(chdir(cwd.c_str()), 0);
}

TEST_F(CommandsTest, SaveAsRefusesTheGameWad) {
    const std::vector<uint8_t> original = readFileBytes(gameWadFile());
    std::filesystem::create_symlink(gameWadFile(), home.file("link.wad"));
    for (const std::string& form : {gameWadFile(), home.path() + "/C/DOOM/doom2.wad", home.file("link.wad")}) {
        SCOPED_TRACE(form);
        // Gives each pass a level to save; without one, Save As would stop earlier with another
        // message.
        command(cmNew);
        messages.clear();
        // Set as if from an earlier save. The refusal has to clear it, so that the next plain Save
        // asks for a name instead of writing to this one.
        currentFileName = "earlier.wad";
        fileAnswers.push_back(form);
        command(cmSaveAs);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0],
                  "Arrghhh! Don't save to your DOOM wad file you dick! You won't be able to play Doom "
                  "if you do this.");
        EXPECT_EQ(currentFileName, "");
        EXPECT_EQ(windowText(mainWindow), "Kiv Edit - Untitiled") << "the title stays";
        EXPECT_EQ(readFileBytes(gameWadFile()), original);
    }
}

TEST_F(CommandsTest, FailedSavesAreReported) {
    command(cmNew);
    // A folder where no file can be made, not even by the superuser.
    const std::string nowhere = "/proc/new.wad";
    fileAnswers.push_back(nowhere);
    command(cmSaveAs);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "I was unable to create a new file called " + nowhere + ". The save procdure has failed.");
    EXPECT_EQ(windowText(mainWindow), "Kiv Edit - " + nowhere) << "the title changes all the same";

    // A write that fails part-way leaves the file that was there.
    messages.clear();
    const std::string path = home.file("kept.wad");
    writeFileBytes(path, {1, 2, 3});
    // The new file would have 188 bytes, a header of 12 and then the directory, so the write stops
    // 8 bytes into the first entry.
    outputFileFailAfterBytes = 20;
    fileAnswers.push_back(path);
    command(cmSaveAs);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(readFileBytes(path), (std::vector<uint8_t>{1, 2, 3}));
}

// A path from the Save As dialog names the file written, exactly: a file
// whose name differs only in letter case is another file and stays as it was.
TEST_F(CommandsTest, SaveAsWritesTheNameChosenInItsLetterCase) {
    command(cmNew);
    std::filesystem::create_directory(home.file("out"));
    // 888 bytes cannot be mistaken for the 188 of an empty level, so writing to the wrong file
    // would show in its size as well as its content.
    const std::vector<uint8_t> other(888, 7);
    writeFileBytes(home.file("out/map32.wad"), other);
    writeFileBytes(home.file("out/mylevel.wad"), other);
    const struct {
        std::string typed, written;
    } cases[] = {
        {home.file("out/MAP32.WAD"), home.file("out/MAP32.WAD")},
        {home.file("out/mylevel"), home.file("out/mylevel.WAD")},  // the default extension as given
    };
    for (const auto& c : cases) {
        fileAnswers.push_back(c.typed);
        command(cmSaveAs);
        // The name is kept as typed. "mylevel" has no extension and gets the default one, WAD in
        // capitals, so the file beside it, mylevel.wad, is not the one meant.
        EXPECT_EQ(currentFileName, c.written);
        EXPECT_EQ(readFileBytes(c.written).size(), 188u) << c.written;
        command(cmSave);  // Save goes to the same name
        EXPECT_EQ(readFileBytes(c.written).size(), 188u) << c.written;
    }
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(readFileBytes(home.file("out/map32.wad")), other);
    EXPECT_EQ(readFileBytes(home.file("out/mylevel.wad")), other);
    // The two old files and the two new ones, in byte order, where capitals come before small
    // letters.
    EXPECT_EQ(folderNames(home.file("out")),
              (std::vector<std::string>{"MAP32.WAD", "map32.wad", "mylevel.WAD", "mylevel.wad"}));
}

// Save through every kind of target, the name as Save As left it (the dialog
// itself would add ".WAD" to /proc/self/fd/N): what opening the name for
// writing gives, or the could-not-create message.
TEST_F(CommandsTest, SaveGivesEveryKindOfTargetWhatOpeningItGives) {
    command(cmNew);
    level.things->add(Thing{1, 2, 3, 4, 5});
    fileAnswers.push_back(home.file("reference.wad"));
    command(cmSaveAs);
    // A save to a plain file gives the bytes expected of the other targets. This works because the
    // level does not change between the saves.
    const std::vector<uint8_t> expected = readFileBytes(home.file("reference.wad"));
    ASSERT_EQ(expected.size(), 198u);
    // The callback puts the name straight into currentFileName, where a plain Save finds it
    // without asking, and takes a save without a message as a success. It clears the messages
    // first, or one failure would make the later saves look failed too.
    checkEveryTarget(
        [this](const std::string& name, const std::string&) {
            messages.clear();
            currentFileName = name;
            command(cmSave);
            return messages.empty();
        },
        expected, TargetUsers::currentUserOnly);
}

// A level whose file would pass 2 GiB is refused before anything is written
// (the writer's limit lowered here): the old file stays.
TEST_F(CommandsTest, SaveLargerThanAWadCanAddressIsRefused) {
    command(cmNew);
    level.things->add(Thing{1, 2, 3, 4, 5});
    const std::string path = home.file("big.wad");
    writeFileBytes(path, {1, 2, 3});
    // One byte less than needed: 12 of header, 10 for the thing and 11 entries of 16 make 198.
    outputFileSizeLimit = 197;
    fileAnswers.push_back(path);
    command(cmSaveAs);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "The level would make " + path +
                               " 198 bytes long, more than the 197 bytes a WAD file can address. Nothing was "
                               "written; the file on disk is as it was before.");
    EXPECT_EQ(readFileBytes(path), (std::vector<uint8_t>{1, 2, 3}));
}

// The level is painted through the window's paint message into its surface.
//
//   (0,32)  +      the level's centre (0,0) goes to pixel (400,300);
//           |      the tick points right, to (16,0)
//   (0,-32) +
TEST_F(CommandsTest, OpenedLevelIsPainted) {
    WadBuilder wad;
    LevelRecords records;
    // The line runs upward through (0,0). Seen from vertex 0 towards vertex 1, its right side
    // faces larger x, which is where the tick points.
    records.vertexes = {{0, -32}, {0, 32}};
    records.linedefs = {{0, 1, 0, 0, 0, 0, -1}};
    addLevel(wad, "MAP01", records);
    expectNoDialog();
    open(writeWad("line.wad", wad));
    // UpdateWindow has the pending paint message handled before it returns, so the pixels can be
    // read on the next line.
    UpdateWindow(mainWindow);
    // Still in thing mode: the line is there in the normal colour, and the tick is not.
    EXPECT_EQ(GetPixel(mainDC, 400, 300), normalColour);
    EXPECT_EQ(GetPixel(mainDC, 401, 300), backgroundColour);
    EXPECT_EQ(GetPixel(mainDC, 400, 290), backgroundColour);
    command(cmLinedefMode);
    // Set before UpdateWindow carries out the repaint that the mode switch asked for, so that the
    // line is not highlighted and normalColour can be expected.
    currentLinedef = -1;
    UpdateWindow(mainWindow);
    // Both strokes cover this pixel and it comes out as background, so a probe for either of them
    // has to look beside the crossing.
    EXPECT_EQ(GetPixel(mainDC, 400, 300), backgroundColour) << "line and tick cross";
    EXPECT_EQ(GetPixel(mainDC, 401, 300), normalColour) << "the tick";
    EXPECT_EQ(GetPixel(mainDC, 397, 293), normalColour) << "a vertex mark";
    currentLinedef = 0;
    // Assigning currentLinedef asks for no repaint, so the test does. TRUE has the background
    // erased first, so the new strokes do not land on the old ones.
    InvalidateRect(mainWindow, nullptr, TRUE);
    UpdateWindow(mainWindow);
    // One pixel above the centre, where the line does not meet the tick.
    EXPECT_EQ(GetPixel(mainDC, 400, 299), highlightColour) << "the current linedef in red";
}

}  // namespace
