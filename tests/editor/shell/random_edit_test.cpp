// Random use of the four modes and the Zoom/Pan window through the running
// editor: presses, moves, releases, double clicks and right presses at
// random pixels (half of them on an object's pixel), "+", minus, mode
// switches, pans and zooms. After every step every index the modes and
// editors follow lies in its array or is -1; after each run the level saves,
// loads back to the same records, and the node builder takes the saved file
// (exit 0, or 5 with its message).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "editor/level/level.h"
#include "editor/view/map_draw.h"
#include "tests/editor/shell/mode_fixture.h"
#include "tests/support/game_data.h"
#include "tests/support/levels.h"

namespace {

// Sequences per level.
constexpr int sequences = 1000;

struct Records {
    std::vector<Thing> things;
    std::vector<Vertex> vertexes;
    std::vector<Linedef> linedefs;
    std::vector<Sidedef> sidedefs;
    std::vector<Sector> sectors;
};

template <class A>
auto copyOf(const A* array) {
    using R = std::remove_cvref_t<decltype(array->records()[0])>;
    return array ? std::vector<R>(array->records().begin(), array->records().end()) : std::vector<R>{};
}

Records recordsNow() {
    return {copyOf(level.things), copyOf(level.vertexes), copyOf(level.linedefs), copyOf(level.sidedefs),
            copyOf(level.sectors)};
}

template <class R>
bool sameBytes(const std::vector<R>& a, const std::vector<R>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(R)) == 0);
}

bool operator==(const Records& a, const Records& b) {
    return sameBytes(a.things, b.things) && sameBytes(a.vertexes, b.vertexes) && sameBytes(a.linedefs, b.linedefs) &&
           sameBytes(a.sidedefs, b.sidedefs) && sameBytes(a.sectors, b.sectors);
}

class RandomEditTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        start();
        GetClientRect(mainWindow, &client);
    }

    // One of the level's things or vertexes, at its pixel give or take two;
    // else anywhere in the window.
    POINT randomPixel() {
        const auto inWindow = [&] { return POINT{pick(0, client.right - 1), pick(0, client.bottom - 1)}; };
        if (pick(0, 1) == 0) return inWindow();
        const int things = level.things ? level.things->count() : 0;
        const int vertexes = level.vertexes ? level.vertexes->count() : 0;
        if (things + vertexes == 0) return inWindow();
        const int i = pick(0, things + vertexes - 1);
        const Point16 p = i < things ? mapToPixel(level.things->at(i)->x, level.things->at(i)->y)
                                     : mapToPixel(level.vertexes->at(i - things)->x, level.vertexes->at(i - things)->y);
        return POINT{p.x + pick(-2, 2), p.y + pick(-2, 2)};
    }

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    void mouse(UINT message) {
        const POINT p = randomPixel();
        SendMessage(mainWindow, message, message == WM_RBUTTONDOWN ? MK_RBUTTON : 0,
                    MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
    }

    void button(int id) { SendMessage(buttonBarWindow, WM_COMMAND, static_cast<WPARAM>(id), 0); }

    // One random step, then the paint the message loop would run next.
    std::string step() {
        const int kind = pick(0, 99);
        std::string what;
        if (kind < 18) {
            mouse(WM_LBUTTONDOWN), what = "left press";
        } else if (kind < 45) {
            mouse(WM_MOUSEMOVE), what = "move";
        } else if (kind < 55) {
            mouse(WM_LBUTTONUP), what = "left release";
        } else if (kind < 70) {
            mouse(WM_RBUTTONDOWN), what = "right press";
        } else if (kind < 74) {
            mouse(WM_LBUTTONDBLCLK), what = "double click";
        } else if (kind < 82) {
            button(212), what = "+";
        } else if (kind < 90) {
            button(213), what = "minus";
        } else if (kind < 95) {
            const int mode = pick(0, 3);
            command(cmThingMode + mode), what = "mode " + std::to_string(mode + 1);
        } else {
            const int id = pick(202, 207);
            button(id), what = "view " + std::to_string(id);
        }
        UpdateWindow(mainWindow);
        return what;
    }

    // Saves the level, loads the file back and compares, and builds it.
    void saveLoadAndBuild(const std::string& name) {
        const Records before = recordsNow();
        const std::string path = home.file(name);
        fileAnswers.push_back(path);
        command(cmSaveAs);
        ASSERT_TRUE(messages.empty()) << messages[0];
        fileAnswers.push_back(path);
        command(cmOpen);
        ASSERT_TRUE(messages.empty()) << messages[0];
        EXPECT_TRUE(recordsNow() == before) << "the saved level loads back as it was";
        const std::string out = home.file("built-" + name);
        const std::string command =
            "printf '" + path + "\\n" + out + "\\n' | '" PEX11_PATH "' > '" + out + ".txt' 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << "the node builder crashed on " << name;
        const int code = WEXITSTATUS(status);
        const std::vector<uint8_t> text = readFileBytes(out + ".txt");
        const std::string printed(text.begin(), text.end());
        EXPECT_TRUE(code == 0 || (code == 5 && printed.find("Program Error: *** ") != std::string::npos))
            << "exit " << code << ": " << printed.substr(printed.size() > 400 ? printed.size() - 400 : 0);
    }

    // The sequences of `steps` steps, each from the level `load` makes.
    template <class Load>
    void run(Load load, const std::string& name, int steps) {
        for (int s = 0; s < sequences; ++s) {
            load();
            for (int i = 0; i < steps; ++i) {
                const std::string what = step();
                const std::string faults = indexFaults();
                ASSERT_EQ(faults, "") << "sequence " << s << ", step " << i << " (" << what << ")";
            }
            if (s % 250 == 249) saveLoadAndBuild(name + std::to_string(s) + ".wad");
        }
    }

    std::mt19937 random{12};
    RECT client{};
};

TEST_F(RandomEditTest, OnAFreedoomLevel) {
    const std::string map = home.file("map07.wad");
    writeFileBytes(map, extractLevelPwad(gameDataPath("freedoom2.wad"), "MAP07"));
    run(
        [&] {
            fileAnswers.push_back(map);
            command(cmOpen);
            UpdateWindow(mainWindow);
        },
        "freedoom", 30);
}

// Longer sequences: the level has to be drawn first.
TEST_F(RandomEditTest, OnANewLevel) {
    run(
        [&] {
            command(cmNew);
            UpdateWindow(mainWindow);
        },
        "new", 80);
}

}  // namespace
