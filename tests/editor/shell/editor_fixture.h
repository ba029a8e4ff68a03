// Runs the editor headless: a temporary KIVEDIT_HOME with a small game WAD
// in C/DOOM, message boxes recorded and answered OK, file dialogs answered
// from a script, and every piece of process-wide state reset between cases.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/user/seams.h"
#include "platform/user/user.h"
#include "tests/support/wad_builder.h"

// A PLAYPAL lump of two palettes: colour i of the first is (i, 255 - i, i / 2).
std::vector<uint8_t> testPalette();

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The game WAD at $KIVEDIT_HOME/C/DOOM/DOOM2.WAD: a PLAYPAL whose colour
    // i is (i, 255 - i, i / 2), and a few other lumps.
    std::string gameWadFile() const { return home.path() + "/C/DOOM/DOOM2.WAD"; }
    std::string iniFile() const { return home.path() + "/KIVEDIT.INI"; }
    void writeIni(const std::string& text) const;
    std::string readIni() const;
    // A key of section CONFIG as the profile services read it; -1 when missing.
    int iniKey(const char* key) const;

    // Starts the editor; expects success.
    void start();
    // Posts a message to the main window and runs the loop until it quits,
    // then runs the exit sequence. The exit code.
    int runUntilQuit(UINT message, WPARAM wParam, LPARAM lParam = 0);
    void command(int id);

    // The text of each message box shown, in order.
    std::vector<std::string> messages;
    std::vector<MessageBoxShown> messageBoxes;
    // Answers for the file dialogs, in order; a missing answer cancels and
    // fails the test.
    std::deque<std::optional<std::string>> fileAnswers;
    std::vector<FileDialogShown> fileDialogs;

    TempDir home;
    std::filesystem::path startFolder;
};

// Acts on the next modal dialog: the message posted now is dispatched by the
// dialog's own loop once the dialog is up (its first control has the focus),
// and `act` then gets the dialog.
void answerNextDialog(std::function<void(HWND dialog)> act);

std::string windowText(HWND window);
// The control's text in a dialog.
std::string itemText(HWND dialog, int id);
