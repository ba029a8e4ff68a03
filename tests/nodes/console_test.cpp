// The console front end: the two names read from standard input, and the
// pex11 program itself run through a pipe.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "nodes/console/console_front_end.h"
#include "nodes/run.h"
#include "tests/nodes/scripted_front_end.h"
#include "tests/support/output_targets.h"

namespace {

// A console reading `input` and writing into `text`.
struct Console {
    explicit Console(const std::string& input)
        : in(fmemopen(const_cast<char*>(input.data()), input.size(), "r")),
          out(open_memstream(&buffer, &length)),
          console(in, out) {}
    ~Console() {
        std::fclose(in);
        std::fclose(out);
        std::free(buffer);
    }
    std::string text() {
        std::fflush(out);
        return std::string(buffer, length);
    }
    std::FILE* in;
    char* buffer = nullptr;
    size_t length = 0;
    std::FILE* out;
    ConsoleFrontEnd console;
};

TEST(ConsoleTest, EmptyFirstLineOrNoInputEndsAfterThePrompt) {
    for (const std::string input : {"\n", "", "\nout.wad\n"}) {
        Console c(input);
        EXPECT_EQ(runNodeBuilder(c.console), 0);
        const std::string text = c.text();
        const std::string prompt = "\nInput WAD file\t\t\t";
        ASSERT_GE(text.size(), prompt.size());
        EXPECT_EQ(text.substr(text.size() - prompt.size()), prompt) << "input: " << input;
    }
}

TEST(ConsoleTest, NamesWithoutTheirLineEnds) {
    Console c("maps/in.wad\r\n\n");
    ScriptedFrontEnd printer;  // the prompts are printed through the run's front end
    frontEnd = &c.console;
    EXPECT_EQ(c.console.inputName(), std::optional<std::string>("maps/in.wad"));
    EXPECT_EQ(c.console.outputName(), std::nullopt);  // empty line: "tmp.wad" is used
    EXPECT_EQ(c.console.outputName(), std::nullopt);  // end of input
    frontEnd = nullptr;
    EXPECT_EQ(c.text(), "Input WAD file\t\t\t\bOutput WAD file\t\t\t\bOutput WAD file\t\t\t");
}

int runPex11(const std::string& folder, const std::string& lines) {
    const std::string command = "cd '" + folder + "' && printf '" + lines + "' | '" PEX11_PATH "' > stdout.txt";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ConsoleTest, Pex11ProgramBuildsAndReturnsTheExitCode) {
    TempDir dir;
    WadBuilder b;
    addLevel(b, "MAP01", room({{0, 0}, {0, 64}, {64, 64}, {64, 0}}));
    b.writeTo(dir.file("in.wad"));
    EXPECT_EQ(runPex11(dir.path(), "in.wad\\nout.wad\\n"), 0);
    const std::string text = [&] {
        const auto bytes = readFileBytes(dir.file("stdout.txt"));
        return std::string(bytes.begin(), bytes.end());
    }();
    EXPECT_NE(text.find("Input WAD file\t\t\tPWAD input file\t\t\tin.wad. 11 dir entries at"), std::string::npos);
    EXPECT_NE(text.find("\bOutput WAD file\t\t\t\bCompleted blockmap building and saved PWAD as out.wad\n"),
              std::string::npos);
    EXPECT_EQ(readFileBytes(dir.file("out.wad")), buildWad(b.build()).output);
    // Broken input: fatal, exit code 5.
    writeFileBytes(dir.file("bad.wad"), WadBuilder().marker("MAP01").build());
    EXPECT_EQ(runPex11(dir.path(), "bad.wad\\n\\n"), 5);
}

// pex11's output through every kind of target: what opening the name for
// writing gives, and the could-not-open line (exit code 0) otherwise.
TEST(ConsoleTest, Pex11OutputGoesToEveryKindOfTargetAsOpeningItGives) {
    TempDir dir;
    ::chmod(dir.path().c_str(), 0755);  // the ordinary user's run reads the input too
    WadBuilder b;
    addLevel(b, "MAP01", room({{0, 0}, {0, 64}, {64, 64}, {64, 0}}));
    const std::string input = dir.file("in.wad");
    b.writeTo(input);
    ::chmod(input.c_str(), 0644);
    checkEveryTarget(
        [&](const std::string& name, const std::string& work) {
            if (runPex11(work, input + "\\n" + name + "\\n") != 0) return false;
            const std::vector<uint8_t> out = readFileBytes(work + "/stdout.txt");
            const std::string text(out.begin(), out.end());
            const bool saved = text.find("saved PWAD as " + name + "\n") != std::string::npos;
            EXPECT_NE(saved, text.find("Error: Could not open output PWAD file " + name) != std::string::npos) << text;
            return saved;
        },
        buildWad(b.build()).output);
}

}  // namespace
