// Every level of freedoom2.wad, through the editor's own commands: opened
// with the file dialog and the level chooser, painted, saved with Save As,
// and the saved lumps compared with the game's.
#include "editor/level/level.h"
#include "editor/resources/resource_ids.h"
#include "editor/settings/shell_state.h"
#include "editor/view/map_draw.h"
#include "platform/gdi/gdi.h"
#include "tests/editor/shell/editor_fixture.h"
#include "tests/support/game_data.h"
#include "tests/support/levels.h"
#include "wad/wad_file.h"

namespace {

using RealLevelsTest = EditorTest;

// Samples every second row, which halves the GetPixel calls; an upright or slanting line longer
// than one pixel still crosses a sampled row. The first pixel that differs from the background
// ends the search.
bool somethingDrawn(HDC dc, HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    for (int y = 0; y < client.bottom; y += 2)
        for (int x = 0; x < client.right; ++x)
            if (GetPixel(dc, x, y) != backgroundColour) return true;
    return false;
}

TEST_F(RealLevelsTest, OpenPaintAndSaveEveryFreedoom2Level) {
    const std::string iwad = gameDataPath("freedoom2.wad");
    WadFile game;
    ASSERT_TRUE(game.open(iwad));
    const std::vector<LumpEntry> gameDirectory = game.readDirectory(game.readHeader());
    start();
    const std::vector<std::string> names = levelNames(iwad);
    // Stops here on a wrong count, so the loop cannot pass by having too few levels to check.
    ASSERT_EQ(names.size(), 32u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // The level choice and the file name are both queued before the command, which asks for
        // them while it runs.
        answerNextDialog([&](HWND dialog) {
            SendDlgItemMessage(dialog, idLevelList, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>(name.c_str()));
            SendMessage(dialog, WM_COMMAND, IDOK, 0);
        });
        fileAnswers.push_back(iwad);
        command(cmOpen);
        ASSERT_EQ(level.lumpTotal(), 11);
        // The level's marker has the same index in gameDirectory, which was read from the same
        // file, so first + i names the game's own lump.
        const int first = level.firstEntry;
        // Forces the pending paint now; otherwise the pixels would be sampled before the level is
        // drawn.
        UpdateWindow(mainWindow);
        EXPECT_TRUE(somethingDrawn(mainDC, mainWindow));

        const std::string saved = home.file(name + ".wad");
        fileAnswers.push_back(saved);
        command(cmSaveAs);
        ASSERT_TRUE(messages.empty()) << messages[0];
        WadFile file;
        ASSERT_TRUE(file.open(saved));
        const std::vector<LumpEntry> directory = file.readDirectory(file.readHeader());
        // Eleven entries are the level marker and its ten lumps.
        ASSERT_EQ(directory.size(), 11u);
        for (size_t i = 0; i < 11; ++i) {
            const LumpEntry& original = gameDirectory[static_cast<size_t>(first) + i];
            // Names are compared as all 8 bytes, because a full-length name has no NUL.
            EXPECT_EQ(std::string(directory[i].name, 8), std::string(original.name, 8));
            EXPECT_EQ(file.readLump(directory[i]), game.readLump(original)) << std::string(original.name, 8);
        }
    }
}

}  // namespace
