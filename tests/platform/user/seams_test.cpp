// The two seams: message boxes and file dialogs answered by the test, and
// one real message box answered through the toolkit.
#include "platform/user/seams.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstring>

#include "platform/user/commdlg.h"
#include "tests/platform/user/user_fixture.h"
#include "tests/support/wad_builder.h"

namespace {

using SeamsTest = UserTest;

TEST_F(SeamsTest, AMessageBoxShowsTheDefaultCaptionAndReturnsTheAnswer) {
    std::vector<MessageBoxShown> shown;
    setMessageBoxHandler([&](const MessageBoxShown& box) {
        shown.push_back(box);
        return IDOK;
    });
    EXPECT_EQ(MessageBox(nullptr, "Unable to create the main window.", nullptr, MB_OK | MB_ICONEXCLAMATION), IDOK);
    EXPECT_EQ(MessageBox(nullptr, "text", "Caption", MB_YESNO), IDOK);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, "Error");
    EXPECT_EQ(shown[0].text, "Unable to create the main window.");
    EXPECT_EQ(shown[0].type, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(shown[1].caption, "Caption");
}

// While the toolkit's own message box runs, the program's queue keeps moving.
TEST_F(SeamsTest, TheRealMessageBoxAnswersAndLetsPostedMessagesThrough) {
    setMessageBoxHandler(showRealMessageBox);
    registerLoggedClass(0);
    HWND window = createLoggedWindow();
    PostMessage(window, WM_USER + 9, 0, 0);
    std::string textSeen;
    bool postedSeenFirst = false;
    QTimer::singleShot(50, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        textSeen = box->text().toStdString();
        postedSeenFirst = !only({WM_USER + 9}).empty();
        box->buttons().last()->click();  // "No"
    });
    EXPECT_EQ(MessageBox(window, "Sure?", "Question", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(textSeen, "Sure?");
    EXPECT_TRUE(postedSeenFirst);
}

class FileDialogTest : public UserTest {
protected:
    BOOL run(bool save, const std::optional<std::string>& answer, DWORD flags, DWORD size = 256) {
        setFileDialogHandler([this, answer](const FileDialogShown& dialog) {
            shown = dialog;
            return answer;
        });
        buffer.assign(size, '\0');
        strcpy(buffer.data(), "old.wad");
        OPENFILENAME ofn{};
        ofn.lStructSize = sizeof ofn;
        ofn.lpstrFilter = "Patch WAD file(*.WAD)\0*.WAD\0All files(*.*)\0*.*\0";
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = buffer.data();
        ofn.nMaxFile = size;
        ofn.Flags = flags;
        ofn.lpstrDefExt = "WAD";
        BOOL ok = save ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn);
        nameOffset = ofn.nFileOffset;
        extensionOffset = ofn.nFileExtension;
        return ok;
    }
    FileDialogShown shown{};
    std::vector<char> buffer;
    WORD nameOffset = 0, extensionOffset = 0;
    TempDir dir;
};

TEST_F(FileDialogTest, ShowsTheFiltersAndReturnsThePathWithTheDefaultExtension) {
    std::string typed = dir.file("level");
    ASSERT_TRUE(run(true, typed, OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST));
    EXPECT_TRUE(shown.save);
    EXPECT_EQ(shown.filters, (std::vector<std::pair<std::string, std::string>>{{"Patch WAD file(*.WAD)", "*.WAD"},
                                                                               {"All files(*.*)", "*.*"}}));
    EXPECT_EQ(shown.filterIndex, 1);
    EXPECT_EQ(shown.initialFile, "old.wad");
    EXPECT_EQ(shown.flags, OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST);
    std::string path(buffer.data());
    EXPECT_EQ(path, typed + ".WAD");
    EXPECT_EQ(path.substr(nameOffset), "level.WAD");
    EXPECT_EQ(path.substr(extensionOffset), "WAD");
}

TEST_F(FileDialogTest, RefusesWhatMustExistCancelAndATooSmallBuffer) {
    EXPECT_FALSE(run(false, dir.file("missing.wad"), OFN_FILEMUSTEXIST));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_INVALIDFILENAME);
    EXPECT_FALSE(run(true, dir.file("no/such/folder/x.wad"), OFN_PATHMUSTEXIST));
    EXPECT_FALSE(run(false, std::nullopt, OFN_FILEMUSTEXIST));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_STREQ(buffer.data(), "old.wad") << "Cancel leaves the buffer";
    std::string existing = dir.file("e1.wad");
    writeFileBytes(existing, {1, 2, 3});
    EXPECT_TRUE(run(false, existing, OFN_FILEMUSTEXIST));
    EXPECT_FALSE(run(false, existing, OFN_FILEMUSTEXIST, 8));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
}

TEST_F(SeamsTest, AnUnansweredDialogIsReportedNotShown) {
    std::vector<std::string> reports;
    failOnUnansweredDialogs([&](const std::string& what) { reports.push_back(what); });
    EXPECT_EQ(MessageBox(nullptr, "Arrghhh!", nullptr, MB_OK), IDCANCEL);
    char file[16] = "";
    OPENFILENAME ofn{};
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    EXPECT_FALSE(GetOpenFileName(&ofn));
    failOnUnansweredDialogs([](const std::string& what) { ADD_FAILURE() << what; });
    EXPECT_EQ(reports, (std::vector<std::string>{"unexpected message box: \"Error\": \"Arrghhh!\"",
                                                 "unexpected Open dialog \"\""}));
}

}  // namespace
