// pex11w headless: the dialogs answered through the file-dialog seam, the
// final key posted to the text window. A whole run is checked against the
// console program pex11, and every way a run ends against what it leaves.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>

#include "nodes/run.h"
#include "nodes/window/window_front_end.h"
#include "platform/user/commdlg.h"
#include "platform/user/seams.h"
#include "platform/user/textwin.h"
#include "platform/user/user.h"
#include "tests/nodes/scripted_front_end.h"
#include "tests/support/game_data.h"
#include "tests/support/levels.h"
#include "tests/support/output_targets.h"

namespace {

namespace fs = std::filesystem;

// The window front end, also keeping every byte the run printed.
struct RecordingWindow : WindowFrontEnd {
    std::string text;
    void writeOutput(std::string_view t) override {
        text += t;
        WindowFrontEnd::writeOutput(t);
    }
};

// The text window as a dialog, or the final prompt, found it.
struct WindowState {
    bool open = false;
    std::string caption;
    bool programIcon = false;
    bool closeGrayed = false;
    bool busyCursor = false;
};

WindowState windowState() {
    WindowState state;
    HWND window = textWindowHandle();
    state.open = window != nullptr;
    if (!state.open) return state;
    char caption[64] = "";
    GetWindowText(window, caption, sizeof caption);
    state.caption = caption;
    // The layer has no WM_GETICON: setting the program's icon again hands back the one shown.
    const LPARAM icon = reinterpret_cast<LPARAM>(LoadIcon(programInstance(), pexIconName));
    state.programIcon = SendMessage(window, WM_SETICON, ICON_BIG, icon) == icon;
    state.closeGrayed = (GetMenuState(GetSystemMenu(window, FALSE), 6, MF_BYPOSITION) & MF_GRAYED) != 0;
    state.busyCursor = GetCursor() == LoadCursor(nullptr, IDC_WAIT);
    return state;
}

struct WindowRun {
    int exitCode = -1;
    std::string text;   // as printed, before the window applies backspaces and tabs
    std::string shown;  // what the window shows at the prompt
    std::vector<FileDialogShown> dialogs;
    std::vector<WindowState> duringDialogs;
    WindowState atPrompt;
    bool keyLeft = false;  // the key typed during the run, unless the final wait took it
    int beeps = 0;
};

// Each test runs in its own current folder, where "tmp.wad" lands.
class Pex11wTest : public testing::Test {
protected:
    void SetUp() override {
        home_ = fs::current_path();
        fs::current_path(dir_.path());
        registerPex11wResources();
    }
    void TearDown() override {
        // Standard output was the window's: show what it held when the test failed.
        if (HasFailure()) std::fprintf(stderr, "The window showed:\n%s\n", textWindowText().c_str());
        resetWindowSystem();
        fs::current_path(home_);
    }

    // One run of pex11w as its program does it, with the two dialogs answered
    // by `input` and `output` (nullopt: Cancel). While the Open dialog shows,
    // the test types the final key, and clicks Close when clickClose_ is set.
    WindowRun run(std::optional<std::string> input, std::optional<std::string> output) {
        WindowRun result;
        setFileDialogHandler([&](const FileDialogShown& shown) {
            result.dialogs.push_back(shown);
            result.duringDialogs.push_back(windowState());
            if (shown.save) return output;
            if (clickClose_) PostMessage(textWindowHandle(), WM_SYSCOMMAND, SC_CLOSE, 0);
            PostMessage(textWindowHandle(), WM_CHAR, 'q', 0);
            return input;
        });
        const int beepsBefore = messageBeepCount();
        textWindowOpen();
        RecordingWindow window;
        result.exitCode = runNodeBuilder(window);
        result.text = window.text;
        result.shown = textWindowText();
        result.atPrompt = windowState();
        result.keyLeft = textWindowKeyPressed();
        result.beeps = messageBeepCount() - beepsBefore;
        textWindowClose();
        return result;
    }

    std::map<std::string, std::vector<uint8_t>> folderContents() const {
        std::map<std::string, std::vector<uint8_t>> files;
        for (const auto& entry : fs::directory_iterator(dir_.path()))
            files[entry.path().filename().string()] = readFileBytes(entry.path().string());
        return files;
    }

    TempDir dir_;
    fs::path home_;
    bool clickClose_ = false;
};

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string removeAll(std::string text, const std::string& part) {
    for (size_t at; (at = text.find(part)) != std::string::npos;) text.erase(at, part.size());
    return text;
}

// The memory figures are measured anew by each run.
std::string withoutMemoryFigures(const std::string& text) {
    return std::regex_replace(text, std::regex("available\t\t[0-9]+\n"), "available\t\tN\n");
}

LevelRecords square() { return room({{0, 0}, {0, 64}, {64, 64}, {64, 0}}); }

std::vector<uint8_t> squareWad() {
    WadBuilder b;
    addLevel(b, "MAP01", square());
    return b.build();
}

// pex11 in `folder`, the two names given on its standard input.
int runPex11(const std::string& folder, const std::string& lines, const std::string& stdoutFile) {
    const std::string command =
        "cd '" + folder + "' && printf '" + lines + "' | '" PEX11_PATH "' > '" + stdoutFile + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(Pex11wTest, FreedoomLevelGivesPex11sBytesAndText) {
    writeFileBytes(dir_.file("in.wad"), extractLevelPwad(gameDataPath("freedoom2.wad"), "MAP01"));
    TempDir consoleOut;
    ASSERT_EQ(runPex11(dir_.path(), "in.wad\\nout.wad\\n", consoleOut.file("stdout.txt")), 0);
    const std::vector<uint8_t> consoleBytes = readFileBytes(dir_.file("out.wad"));
    const std::vector<uint8_t> consoleStdout = readFileBytes(consoleOut.file("stdout.txt"));
    fs::remove(dir_.file("out.wad"));

    const WindowRun window = run("in.wad", "out.wad");
    EXPECT_EQ(window.exitCode, 0);
    ASSERT_FALSE(consoleBytes.empty());
    EXPECT_EQ(readFileBytes(dir_.file("out.wad")), consoleBytes);

    // The console's two prompts and the window's memory line and final prompt
    // are all that differ.
    std::string console(consoleStdout.begin(), consoleStdout.end());
    console = removeAll(removeAll(console, "Input WAD file\t\t\t"), "\bOutput WAD file\t\t\t");
    const std::regex largestBlock("Largest memory block\t\t[0-9]+\n");
    ASSERT_TRUE(std::regex_search(window.text, largestBlock));
    ASSERT_TRUE(endsWith(window.text, "Press any key to quit..."));
    std::string text = std::regex_replace(window.text, largestBlock, "");
    text.resize(text.size() - std::string("Press any key to quit...").size());
    EXPECT_EQ(withoutMemoryFigures(text), withoutMemoryFigures(console));
    // The window shows it with the spinner's backspaces done.
    EXPECT_NE(window.shown.find("\nCompleted blockmap building and saved PWAD as out.wad\nPress any key to quit..."),
              std::string::npos);
}

// pex11w's output name from its Save As dialog, through every kind of
// target: what opening the name for writing gives, never a replaced device.
TEST_F(Pex11wTest, OutputGoesToEveryKindOfTargetAsOpeningItGives) {
    writeFileBytes(dir_.file("in.wad"), squareWad());
    ::chmod(dir_.path().c_str(), 0755);  // the ordinary user's run reads the input too
    ::chmod(dir_.file("in.wad").c_str(), 0644);
    checkEveryTarget(
        [&](const std::string& name, const std::string&) {
            const WindowRun window = run(dir_.file("in.wad"), name);
            const bool saved = window.text.find("saved PWAD as " + name + "\n") != std::string::npos;
            EXPECT_NE(saved, window.text.find("Error: Could not open output PWAD file " + name) != std::string::npos)
                << window.text;
            return window.exitCode == 0 && saved;
        },
        buildWad(squareWad()).output, TargetUsers::currentUserOnly);
}

TEST_F(Pex11wTest, DialogsWindowAndBeepDuringARun) {
    writeFileBytes(dir_.file("in.wad"), squareWad());
    clickClose_ = true;  // the spinner's message pump must drop it
    const WindowRun r = run("in.wad", "out.wad");
    EXPECT_EQ(r.exitCode, 0);
    ASSERT_EQ(r.dialogs.size(), 2u);
    const std::vector<std::pair<std::string, std::string>> filters = {{"Patch WAD file(*.WAD)", "*.WAD"},
                                                                      {"All files(*.*)", "*.*"}};
    for (const FileDialogShown& shown : r.dialogs) {
        EXPECT_EQ(shown.owner, nullptr);
        EXPECT_EQ(shown.filters, filters);
        EXPECT_EQ(shown.filterIndex, 1);
        EXPECT_EQ(shown.initialFile, "");
    }
    EXPECT_FALSE(r.dialogs[0].save);
    EXPECT_EQ(r.dialogs[0].flags & (OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST), OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
    EXPECT_TRUE(r.dialogs[1].save);
    EXPECT_TRUE(r.dialogs[1].flags & OFN_OVERWRITEPROMPT);

    // Caption and icon are set before the first dialog; Close stays grayed
    // through both; the hourglass shows only while files are read or written.
    for (const WindowState& state : r.duringDialogs) {
        EXPECT_TRUE(state.open);
        EXPECT_EQ(state.caption, "Pex 1.1 for Windows");
        EXPECT_TRUE(state.programIcon);
        EXPECT_TRUE(state.closeGrayed);
        EXPECT_FALSE(state.busyCursor);
    }
    // The Close clicked during the run did nothing; at the prompt it works again.
    EXPECT_TRUE(r.atPrompt.open);
    EXPECT_FALSE(r.atPrompt.closeGrayed);
    EXPECT_FALSE(r.atPrompt.busyCursor);
    EXPECT_EQ(r.beeps, 1);
    EXPECT_EQ(lastMessageBeep(), MB_ICONEXCLAMATION);
    EXPECT_NE(r.text.find("Largest memory block\t\t"), std::string::npos);
    EXPECT_EQ(readFileBytes(dir_.file("out.wad")), buildWad(squareWad()).output);
}

TEST_F(Pex11wTest, BusyCursorGivesBackTheCursorBefore) {
    SetCursor(LoadCursor(nullptr, IDC_CROSS));
    WindowFrontEnd window;
    window.setBusy(true);
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_WAIT));
    window.setBusy(false);
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_CROSS));
}

// How a run can end, and what it leaves in the current folder.
struct Ending {
    const char* what;
    bool brokenInput;  // a level marker and nothing else
    std::optional<std::string> open, save;
    int exitCode;
    std::string textEnd;
    bool savesTmpWad;
    int beeps;
};

TEST_F(Pex11wTest, EveryEndingWaitsForAKeyAtThePrompt) {
    const std::vector<Ending> endings = {
        {"Open cancelled", false, std::nullopt, std::nullopt, 0, "block\t\tN\nPress any key to quit...", false, 0},
        {"Save As cancelled", false, "in.wad", std::nullopt, 0,
         "\bCompleted blockmap building and saved PWAD as tmp.wad\nPress any key to quit...", true, 1},
        {"fatal error", true, "in.wad", std::nullopt, 5,
         "\nProgram Error: *** Cannot find THINGS ***\nPress any key to quit...", false, 0},
    };
    const std::vector<uint8_t> broken = WadBuilder().marker("MAP01").build();
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.what);
        for (const auto& entry : fs::directory_iterator(dir_.path())) fs::remove(entry.path());
        const std::vector<uint8_t> input = e.brokenInput ? broken : squareWad();
        writeFileBytes(dir_.file("in.wad"), input);

        const WindowRun r = run(e.open, e.save);
        EXPECT_EQ(r.exitCode, e.exitCode);
        EXPECT_TRUE(endsWith(std::regex_replace(r.text, std::regex("block\t\t[0-9]+"), "block\t\tN"), e.textEnd))
            << r.text;
        EXPECT_EQ(r.beeps, e.beeps);
        EXPECT_TRUE(r.atPrompt.open);
        EXPECT_FALSE(r.atPrompt.closeGrayed);
        EXPECT_FALSE(r.keyLeft);
        std::map<std::string, std::vector<uint8_t>> expected = {{"in.wad", input}};
        if (e.savesTmpWad) expected["tmp.wad"] = buildWad(input).output;
        EXPECT_EQ(folderContents(), expected);
    }
}

// The Open dialog makes the chosen file's folder the current one, so the
// default "tmp.wad" of a cancelled Save As lands next to the input.
TEST_F(Pex11wTest, TmpWadLandsInTheFolderOfTheChosenInput) {
    fs::create_directory(dir_.file("maps"));
    const std::vector<uint8_t> input = squareWad();
    writeFileBytes(dir_.file("maps/in.wad"), input);
    const WindowRun r = run(dir_.file("maps/in.wad"), std::nullopt);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(readFileBytes(dir_.file("maps/tmp.wad")), buildWad(input).output);
    EXPECT_FALSE(fs::exists(dir_.file("tmp.wad")));
}

// A Close clicked while nothing pumps the window's messages is still
// waiting when the run ends; it is dropped like every Close during the run,
// and the window stays open at the prompt until a key is pressed.
TEST_F(Pex11wTest, ACloseMadeDuringTheRunIsDroppedAtTheEnd) {
    textWindowOpen();
    WindowFrontEnd window;
    window.setCloseEnabled(false);
    PostMessage(textWindowHandle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    PostMessage(textWindowHandle(), WM_CHAR, 'q', 0);
    window.setCloseEnabled(true);  // the run's end
    EXPECT_EQ(textWindowReadKey(), 'q');
    EXPECT_NE(textWindowHandle(), nullptr);
    textWindowClose();
}

}  // namespace
