// save_kill_helper SOURCE TARGET: loads the level of SOURCE, then saves it to
// TARGET over and over, alternately as loaded and with one thing more, until
// it is killed. The save test kills it at random moments and checks that
// TARGET always holds one complete file.
#include <cstdio>
#include <cstdlib>

#include "editor/level/level.h"
#include "editor/level/level_edit.h"
#include "editor/level/load_level.h"
#include "editor/level/write_pwad.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: save_kill_helper SOURCE TARGET\n");
        return 2;
    }
    const LoadResult loaded = loadLevel(argv[1], [](const std::vector<std::string>&) { return std::nullopt; });
    if (!loaded.loaded) {
        std::fprintf(stderr, "save_kill_helper: %s\n", loaded.message.value_or("no level").c_str());
        return 1;
    }
    auto save = [&] {
        const std::optional<std::string> message = writePwad(argv[2]);
        if (!message) return;
        std::fprintf(stderr, "save_kill_helper: %s\n", message->c_str());
        std::exit(1);
    };
    for (;;) {
        save();
        addThing(-1, 0, 0);
        save();
        deleteThing(static_cast<int16_t>(level.things->count() - 1));
    }
}
