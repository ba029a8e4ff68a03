/*
 * Gives each test case a private home folder with a small game WAD, then drives the editor in it
 * through window messages. SetUp has to run before start(), because it lays down the environment
 * variable, files and dialog handlers that the editor will meet. Modal dialogs are answered
 * through a message posted to a hidden window, with one pending callback kept at file scope.
 * TearDown shuts a running editor down first and resets the shared state afterwards.
 */
#include "tests/editor/shell/editor_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "editor/level/level.h"
#include "editor/settings/shell_state.h"
#include "editor/shell/startup.h"
#include "editor/state/view_state.h"
#include "editor/view/button_bar.h"
#include "editor/view/map_draw.h"
#include "platform/kernel/kernel.h"

namespace {

// The answering window of answerNextDialog.
constexpr UINT answerMessage = WM_USER + 100;
std::function<void(HWND)> pendingAnswer;

LRESULT answerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != answerMessage) return DefWindowProc(window, message, wParam, lParam);
    // The callback is taken out and the slot cleared before it runs, so the callback may itself
    // call answerNextDialog for a further dialog without that request being wiped.
    std::function<void(HWND)> act = std::move(pendingAnswer);
    pendingAnswer = nullptr;
    const HWND dialog = GetParent(GetFocus());
    EXPECT_NE(dialog, nullptr) << "no dialog is up";
    if (act && dialog) act(dialog);
    return 0;
}

// Made on first use in each case; the window system's reset destroys it.
HWND answerWindow = nullptr;

HWND answeringWindow() {
    HWND& window = answerWindow;
    if (window) return window;
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = answerProc;
    windowClass.lpszClassName = "DialogAnswer";
    RegisterClass(&windowClass);
    window = CreateWindow("DialogAnswer", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    return window;
}

}  // namespace

std::vector<uint8_t> testPalette() {
    // Both palettes start as zeros and the loop fills only the first: i = 200 puts 200, 55, 100 at
    // bytes 600 to 602.
    std::vector<uint8_t> colours(768 * 2);
    for (int i = 0; i < 256; ++i) {
        colours[static_cast<size_t>(3 * i)] = static_cast<uint8_t>(i);
        colours[static_cast<size_t>(3 * i + 1)] = static_cast<uint8_t>(255 - i);
        colours[static_cast<size_t>(3 * i + 2)] = static_cast<uint8_t>(i / 2);
    }
    return colours;
}

void answerNextDialog(std::function<void(HWND dialog)> act) {
    // There is one slot: a second call before the first message is dispatched replaces the earlier
    // callback.
    pendingAnswer = std::move(act);
    PostMessage(answeringWindow(), answerMessage, 0, 0);
}

std::string windowText(HWND window) {
    char text[1024] = {};
    GetWindowText(window, text, sizeof text);
    return text;
}

std::string itemText(HWND dialog, int id) {
    char text[1024] = {};
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

void EditorTest::SetUp() {
    // A dialog that nobody answers would wait for ever: end the run instead.
    alarm(60);
    // A chosen file moves the current folder; the case leaves it where it was.
    startFolder = std::filesystem::current_path();
    setenv("KIVEDIT_HOME", home.path().c_str(), 1);
    std::filesystem::create_directories(home.path() + "/C/DOOM");
    WadBuilder()
        .magic("IWAD")
        .marker("MAP01")
        .lump("PLAYPAL", testPalette())
        .marker("F_START")
        .marker("F_END")
        .writeTo(gameWadFile());
    setMessageBoxHandler([this](const MessageBoxShown& shown) {
        messages.push_back(shown.text);
        messageBoxes.push_back(shown);
        return IDOK;
    });
    setFileDialogHandler([this](const FileDialogShown& shown) -> std::optional<std::string> {
        fileDialogs.push_back(shown);
        // A queued nullopt cancels the dialog quietly; only an empty queue counts as a failure.
        if (fileAnswers.empty()) {
            ADD_FAILURE() << "unexpected file dialog";
            return std::nullopt;
        }
        std::optional<std::string> answer = fileAnswers.front();
        fileAnswers.pop_front();
        return answer;
    });
}

void EditorTest::TearDown() {
    // A case that ends with the editor running runs its exit sequence, which
    // releases what start-up made.
    if (IsWindow(mainWindow)) {
        DestroyWindow(mainWindow);
        closeEditor(0);
    }
    resetWindowSystem();
    std::filesystem::current_path(startFolder);
    resetKernel();
    resetLevel();
    resetModeFlags();
    resetMapDraw();
    resetGrid();
    resetShellState();
    pendingAnswer = nullptr;
    // The handle is stale after the window system's reset, and answeringWindow would return it
    // again if it were kept.
    answerWindow = nullptr;
    unsetenv("KIVEDIT_HOME");
    alarm(0);
}

void EditorTest::writeIni(const std::string& text) const {
    writeFileBytes(iniFile(), std::vector<uint8_t>(text.begin(), text.end()));
}

std::string EditorTest::readIni() const {
    const std::vector<uint8_t> bytes = readFileBytes(iniFile());
    return std::string(bytes.begin(), bytes.end());
}

int EditorTest::iniKey(const char* key) const {
    return static_cast<int>(GetPrivateProfileInt("CONFIG", key, -1, iniFile().c_str()));
}

void EditorTest::start() {
    // A failed assertion returns only from this method, so the calling test goes on unless it
    // checks for fatal failures.
    ASSERT_EQ(startEditor(programInstance(), nullptr), 0) << ::testing::PrintToString(messages);
}

int EditorTest::runUntilQuit(UINT message, WPARAM wParam, LPARAM lParam) {
    // Posted, not sent, so the handler runs inside the message loop and a quit it requests ends
    // that loop.
    PostMessage(mainWindow, message, wParam, lParam);
    return closeEditor(runMessageLoop());
}

// Sent, so the handler has finished on return; answers for a dialog it opens must be queued
// beforehand.
void EditorTest::command(int id) { SendMessage(mainWindow, WM_COMMAND, static_cast<WPARAM>(id), 0); }
