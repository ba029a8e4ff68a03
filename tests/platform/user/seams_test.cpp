// The two seams: message boxes and file dialogs answered by the test, and
// one real message box answered through the toolkit.
#include "platform/user/seams.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <filesystem>

#include "platform/user/commdlg.h"
#include "tests/platform/user/user_fixture.h"
#include "tests/support/wad_builder.h"

namespace {

using SeamsTest = UserTest;

TEST_F(SeamsTest, AMessageBoxShowsTheDefaultCaptionAndReturnsTheAnswer) {
    std::vector<MessageBoxShown> shown;
    // The handler stands in for the user: it records what would have been shown and its return
    // value becomes the result of MessageBox. It returns IDOK even for the Yes/No box, which shows
    // that the answer is passed on as it is.
    setMessageBoxHandler([&](const MessageBoxShown& box) {
        shown.push_back(box);
        return IDOK;
    });
    EXPECT_EQ(MessageBox(nullptr, "Unable to create the main window.", nullptr, MB_OK | MB_ICONEXCLAMATION), IDOK);
    EXPECT_EQ(MessageBox(nullptr, "text", "Caption", MB_YESNO), IDOK);
    ASSERT_EQ(shown.size(), 2u);
    // A null caption is replaced with "Error" before the handler sees it.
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
    // MessageBox does not return until the box is answered, so the answer has to be scheduled
    // beforehand. The timer fires inside the box's own event loop, after 50 ms in which the posted
    // message can be delivered.
    QTimer::singleShot(50, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        textSeen = box->text().toStdString();
        // The log is read before the click closes the box, so only a message delivered while the
        // box was open counts.
        postedSeenFirst = !only({WM_USER + 9}).empty();
        box->buttons().last()->click();  // "No"
    });
    EXPECT_EQ(MessageBox(window, "Sure?", "Question", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(textSeen, "Sure?");
    EXPECT_TRUE(postedSeenFirst);
}

// Runs the file dialog functions with a scripted answer. run() leaves what the dialog was asked to
// show in `shown`, the returned path in `buffer` and the two offsets beside it, for the test to
// inspect after the call.
class FileDialogTest : public UserTest {
protected:
    // A chosen file moves the current folder: each test leaves it where it was.
    void SetUp() override { savedFolder = std::filesystem::current_path(); }
    // The current folder belongs to the whole process. It is put back here, before the member
    // `dir` is destroyed, so the process is not left standing in the temporary folder.
    void TearDown() override {
        std::filesystem::current_path(savedFolder);
        UserTest::TearDown();
    }
    // An empty `answer` plays the user pressing Cancel. `size` is both the real size of the buffer
    // and the size the dialog function is told; it must be at least 8 to hold "old.wad" and its
    // terminator.
    BOOL run(bool save, const std::optional<std::string>& answer, DWORD flags, DWORD size = 256) {
        setFileDialogHandler([this, answer](const FileDialogShown& dialog) {
            shown = dialog;
            return answer;
        });
        buffer.assign(size, '\0');
        strcpy(buffer.data(), "old.wad");
        OPENFILENAME ofn{};
        ofn.lStructSize = sizeof ofn;
        // The filters are pairs of name and pattern, each ended by a zero byte. The literal's own
        // terminator follows the last one and gives the second zero that ends the list.
        ofn.lpstrFilter = "Patch WAD file(*.WAD)\0*.WAD\0All files(*.*)\0*.*\0";
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = buffer.data();
        ofn.nMaxFile = size;
        ofn.Flags = flags;
        ofn.lpstrDefExt = "WAD";
        BOOL ok = save ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn);
        // The structure is local to this call, so the offsets are copied out before it goes away.
        nameOffset = ofn.nFileOffset;
        extensionOffset = ofn.nFileExtension;
        return ok;
    }
    FileDialogShown shown{};
    std::vector<char> buffer;
    WORD nameOffset = 0, extensionOffset = 0;
    std::filesystem::path savedFolder;
    TempDir dir;
};

TEST_F(FileDialogTest, ShowsTheFiltersAndReturnsThePathWithTheDefaultExtension) {
    std::string typed = dir.file("level");
    // The typed name has no extension, so the default "WAD" is added and "level" becomes
    // "level.WAD".
    ASSERT_TRUE(run(true, typed, OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST));
    EXPECT_TRUE(shown.save);
    EXPECT_EQ(shown.filters, (std::vector<std::pair<std::string, std::string>>{{"Patch WAD file(*.WAD)", "*.WAD"},
                                                                               {"All files(*.*)", "*.*"}}));
    EXPECT_EQ(shown.filterIndex, 1);
    EXPECT_EQ(shown.initialFile, "old.wad");
    EXPECT_EQ(shown.flags, OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST);
    std::string path(buffer.data());
    EXPECT_EQ(path, typed + ".WAD");
    // Both offsets count from the start of the whole path. The extension offset points behind the
    // dot.
    EXPECT_EQ(path.substr(nameOffset), "level.WAD");
    EXPECT_EQ(path.substr(extensionOffset), "WAD");
}

TEST_F(FileDialogTest, RefusesWhatMustExistCancelAndATooSmallBuffer) {
    // With OFN_FILEMUSTEXIST the answer is checked after the handler returns, so a missing file
    // fails the call even though the user chose it.
    EXPECT_FALSE(run(false, dir.file("missing.wad"), OFN_FILEMUSTEXIST));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_INVALIDFILENAME);
    EXPECT_FALSE(run(true, dir.file("no/such/folder/x.wad"), OFN_PATHMUSTEXIST));
    EXPECT_FALSE(run(false, std::nullopt, OFN_FILEMUSTEXIST));
    // Cancel also returns FALSE, so an extended error of 0 is what tells it from a failure. The
    // earlier error code must not linger here.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_STREQ(buffer.data(), "old.wad") << "Cancel leaves the buffer";
    std::string existing = dir.file("e1.wad");
    writeFileBytes(existing, {1, 2, 3});
    EXPECT_TRUE(run(false, existing, OFN_FILEMUSTEXIST));
    // The same file was just accepted with 256 bytes, so only the buffer size can make this call
    // fail.
    EXPECT_FALSE(run(false, existing, OFN_FILEMUSTEXIST, 8));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
}

using CurrentFolderTest = FileDialogTest;

// A dialog starts in the current folder; a file it returns makes that file's
// folder the current one (so the next dialog starts there, and relative
// names go there), unless the caller asks it not to.
TEST_F(CurrentFolderTest, ADialogStartsInTheCurrentFolderAndMovesItToTheChosenFile) {
    std::filesystem::current_path(dir.path());
    std::filesystem::create_directory(dir.file("maps"));
    std::string chosen = dir.file("maps/e1.wad");
    writeFileBytes(chosen, {1});
    ASSERT_TRUE(run(false, chosen, OFN_FILEMUSTEXIST));
    // Both sides are made canonical because the temporary folder may be reached through a symbolic
    // link, and then the two spellings of one folder would differ.
    EXPECT_EQ(std::filesystem::canonical(shown.initialDirectory), std::filesystem::canonical(dir.path()));
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(dir.file("maps")));
    writeFileBytes("tmp.wad", {2});
    EXPECT_TRUE(std::filesystem::exists(dir.file("maps/tmp.wad"))) << "a relative name is in the chosen folder";

    // The file "level" need not exist: saving moves to its folder all the same. The dialog itself
    // still starts in maps, where the previous one left off.
    ASSERT_TRUE(run(true, dir.file("level"), OFN_PATHMUSTEXIST));
    EXPECT_EQ(std::filesystem::canonical(shown.initialDirectory), std::filesystem::canonical(dir.file("maps")));
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(dir.path()));

    // Going back to maps first makes the next check meaningful: "other" lies in the parent folder,
    // so a move would be visible.
    std::filesystem::current_path(dir.file("maps"));
    ASSERT_TRUE(run(true, dir.file("other"), OFN_NOCHANGEDIR));
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(dir.file("maps")));
    EXPECT_FALSE(run(false, std::nullopt, 0));
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(dir.file("maps"))) << "Cancel stays";
}

// The real dialog shows each filter's name as the program wrote it, and
// "*.*" matches every file, names without a dot too.
TEST_F(CurrentFolderTest, TheRealDialogShowsTheFilterNamesAndStarDotStarMatchesEveryFile) {
    for (const char* name : {"a.wad", "noext", "b.txt"}) writeFileBytes(dir.file(name), {1});
    std::filesystem::current_path(dir.path());
    setFileDialogHandler(showRealFileDialog);
    QStringList shownFilters;
    QString shownFolder;
    QStringList listed;
    bool listedInTime = false;
    // GetOpenFileName blocks in the dialog's event loop, so the inspection is queued first and
    // runs from inside that loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        // This is the object name of the filter box in the toolkit's own widget dialog. A native
        // dialog would have no such child, and the filter list would stay empty.
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        for (int i = 0; types != nullptr && i < types->count(); ++i) shownFilters << types->itemText(i);
        shownFolder = dialog->directory().absolutePath();
        // The dialog lists the folder in the background.
        auto* model = dialog->findChild<QFileSystemModel*>();
        // Waiting this way keeps events running, so the background listing can arrive. It ends as
        // soon as three rows are there and gives up after 10 seconds.
        listedInTime =
            QTest::qWaitFor([&] { return model != nullptr && model->rowCount(model->index(shownFolder)) >= 3; }, 10000);
        for (int i = 0; model != nullptr && i < model->rowCount(model->index(shownFolder)); ++i) {
            listed << model->index(i, 0, model->index(shownFolder)).data().toString();
        }
        // Rejecting the dialog ends its loop and makes GetOpenFileName return FALSE.
        dialog->reject();
    });
    buffer.assign(256, '\0');
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFilter = "Patch WAD file(*.WAD)\0*.WAD\0All files(*.*)\0*.*\0";
    // The index counts from 1, so 2 picks "*.*". With the first filter, noext and b.txt would not
    // match.
    ofn.nFilterIndex = 2;
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = 256;
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_EQ(shownFilters, (QStringList{"Patch WAD file(*.WAD)", "All files(*.*)"}));
    EXPECT_EQ(std::filesystem::canonical(shownFolder.toStdString()), std::filesystem::canonical(dir.path()));
    EXPECT_TRUE(listedInTime);
    // Sorting makes the comparison independent of the order in which the model holds the rows.
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"a.wad", "b.txt", "noext"}));
}

TEST_F(SeamsTest, AnUnansweredDialogIsReportedNotShown) {
    std::vector<std::string> reports;
    // One call covers both message boxes and file dialogs: from here each of them is reported and
    // answered as cancelled.
    failOnUnansweredDialogs([&](const std::string& what) { reports.push_back(what); });
    EXPECT_EQ(MessageBox(nullptr, "Arrghhh!", nullptr, MB_OK), IDCANCEL);
    char file[16] = "";
    OPENFILENAME ofn{};
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    EXPECT_FALSE(GetOpenFileName(&ofn));
    // The reporter above refers to the local `reports`, so it is replaced before the test ends.
    // From here an unexpected dialog fails the test again.
    failOnUnansweredDialogs([](const std::string& what) { ADD_FAILURE() << what; });
    EXPECT_EQ(reports, (std::vector<std::string>{"unexpected message box: \"Error\": \"Arrghhh!\"",
                                                 "unexpected Open dialog \"\""}));
}

}  // namespace
