// The console front end: the two names read from standard input, and the
// pex11 program itself run through a pipe.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "nodes/console/console_front_end.h"
#include "nodes/run.h"
#include "tests/nodes/scripted_front_end.h"
#include "tests/support/output_targets.h"

namespace {

// A console reading `input` and writing into `text`.
struct Console {
    // The streams are members, so the console under test needs no terminal: fmemopen serves the
    // input as a file and open_memstream gathers what is printed in a growing block of memory.
    explicit Console(const std::string& input)
        : in(fmemopen(const_cast<char*>(input.data()), input.size(), "r")),
          out(open_memstream(&buffer, &length)),
          console(in, out) {}
    ~Console() {
        // Closing the output stream may still write to its buffer, so the free comes after it.
        // open_memstream leaves that buffer to its caller, and fclose does not release it.
        std::fclose(in);
        std::fclose(out);
        std::free(buffer);
    }
    std::string text() {
        // buffer and length are brought up to date only by a flush or a close, so without this the
        // text could be short or missing.
        std::fflush(out);
        return std::string(buffer, length);
    }
    std::FILE* in;
    // Members are initialized in the order they stand here: buffer and length must come before
    // out, or their initial values would overwrite what open_memstream stored, and console comes
    // last because it takes both streams.
    char* buffer = nullptr;
    size_t length = 0;
    std::FILE* out;
    ConsoleFrontEnd console;
};

TEST(ConsoleTest, EmptyFirstLineOrNoInputEndsAfterThePrompt) {
    // In the third case a name follows the empty line, and it must not be taken: the output still
    // ends at the first prompt.
    for (const std::string input : {"\n", "", "\nout.wad\n"}) {
        Console c(input);
        EXPECT_EQ(runNodeBuilder(c.console), 0);
        const std::string text = c.text();
        const std::string prompt = "\nInput WAD file\t\t\t";
        // A shorter text would make the subtraction below wrap round and substr throw.
        ASSERT_GE(text.size(), prompt.size());
        EXPECT_EQ(text.substr(text.size() - prompt.size()), prompt) << "input: " << input;
    }
}

TEST(ConsoleTest, NamesWithoutTheirLineEnds) {
    Console c("maps/in.wad\r\n\n");
    ScriptedFrontEnd printer;  // the prompts are printed through the run's front end
    // The global pointer is set by hand because inputName and outputName are called here without
    // runNodeBuilder. It is cleared again below, before the console it points to goes out of
    // scope.
    frontEnd = &c.console;
    EXPECT_EQ(c.console.inputName(), std::optional<std::string>("maps/in.wad"));
    EXPECT_EQ(c.console.outputName(), std::nullopt);  // empty line: "tmp.wad" is used
    EXPECT_EQ(c.console.outputName(), std::nullopt);  // end of input
    frontEnd = nullptr;
    // Each output prompt starts with a backspace, and the names read are not echoed.
    EXPECT_EQ(c.text(), "Input WAD file\t\t\t\bOutput WAD file\t\t\t\bOutput WAD file\t\t\t");
}

int runPex11(const std::string& folder, const std::string& lines) {
    // The shell's printf turns the two characters \n into a line end, so callers write "\\n". The
    // lines are its format string and must hold no percent sign, and neither argument may hold a
    // single quote. After the cd, relative names and stdout.txt lie in the folder.
    const std::string command = "cd '" + folder + "' && printf '" + lines + "' | '" PEX11_PATH "' > stdout.txt";
    const int status = std::system(command.c_str());
    // The status of a pipeline is that of its last command, here pex11. The result is -1 if the
    // shell itself did not exit normally.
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
    // The program must write the same bytes as a build run inside the test.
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
    // runPex11 changes into the work folder, so the input is named with its own folder.
    const std::string input = dir.file("in.wad");
    b.writeTo(input);
    ::chmod(input.c_str(), 0644);
    checkEveryTarget(
        [&](const std::string& name, const std::string& work) {
            if (runPex11(work, input + "\\n" + name + "\\n") != 0) return false;
            const std::vector<uint8_t> out = readFileBytes(work + "/stdout.txt");
            const std::string text(out.begin(), out.end());
            const bool saved = text.find("saved PWAD as " + name + "\n") != std::string::npos;
            // Exactly one of the two messages must appear. The exit code cannot tell them apart,
            // as it is 0 in both cases.
            EXPECT_NE(saved, text.find("Error: Could not open output PWAD file " + name) != std::string::npos) << text;
            return saved;
        },
        buildWad(b.build()).output);
}

bool hasTemporary(const std::string& folder) {
    // rfind from position 0 can match only at the start of the name, so this tests for a prefix.
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().filename().string().rfind(".kivsave-", 0) == 0) return true;
    return false;
}

// pex11 stopped by SIGTERM, SIGINT or SIGHUP while it writes a large output
// (30,000 sectors make a REJECT of 112 MB): the old file stays whole and the
// temporary file goes. The stop comes at a random moment after the
// temporary file appeared, while the output is being written.
TEST(ConsoleTest, Pex11StoppedWhileWritingLeavesTheOldFileAndNoTemporary) {
    TempDir dir;
    LevelRecords level = room({{0, 0}, {0, 64}, {64, 64}, {64, 0}});
    // REJECT holds one bit for each pair of sectors: 30,000 * 30,000 / 8 = 112,500,000 bytes.
    level.sectors.resize(30000, level.sectors[0]);
    WadBuilder b;
    addLevel(b, "MAP01", level);
    b.writeTo(dir.file("in.wad"));
    const std::string out = dir.file("out/old.wad");
    std::filesystem::create_directory(dir.file("out"));
    const std::vector<uint8_t> old(1000, 7);
    std::mt19937 random(11);
    std::uniform_int_distribution<int> delayUs(0, 20000);
    int stoppedMidWrite = 0;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        for (int run = 0; run < 3; ++run) {
            SCOPED_TRACE(std::string(strsignal(signal)) + " " + std::to_string(run));
            // A run that ended by itself has replaced the file, so the old bytes are put back each
            // time.
            writeFileBytes(out, old);
            int input[2];
            ASSERT_EQ(::pipe(input), 0);
            const pid_t pid = ::fork();
            // The child closes its copy of the write end, or its own input could never reach an
            // end. If execl fails, _exit leaves without running the test program's exit handlers.
            if (pid == 0) {
                ::dup2(input[0], 0);
                const int null = ::open("/dev/null", O_WRONLY);
                ::dup2(null, 1);
                ::close(input[1]);
                ::execl(PEX11_PATH, PEX11_PATH, static_cast<char*>(nullptr));
                ::_exit(127);
            }
            ::close(input[0]);
            const std::string names = dir.file("in.wad") + "\n" + out + "\n";
            ASSERT_EQ(::write(input[1], names.data(), names.size()), static_cast<ssize_t>(names.size()));
            ::close(input[1]);
            const auto start = std::chrono::steady_clock::now();
            // The time limit keeps a child that never makes a temporary file from hanging the
            // test.
            while (!hasTemporary(dir.file("out")) &&
                   std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
            // Counted just before the signal, so the file may still be gone when the signal
            // arrives. The child is not yet waited for, so its pid stays its own even if it has
            // ended.
            stoppedMidWrite += hasTemporary(dir.file("out"));
            ::kill(pid, signal);
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            const std::vector<uint8_t> now = readFileBytes(out);
            // The program must die of the signal itself. If it tidied up and exited with a code
            // instead, it would land in the other branch, where the 1000 old bytes fail the size
            // check.
            if (WIFSIGNALED(status)) {
                EXPECT_EQ(WTERMSIG(status), signal);
                EXPECT_EQ(now, old);
            } else {
                EXPECT_GT(now.size(), 100000000u) << "ended by itself: the new file, whole";
            }
            EXPECT_EQ(folderNames(dir.file("out")), std::vector<std::string>{"old.wad"});
        }
    }
    // If every stop had missed the write, the checks above would have shown nothing about it.
    EXPECT_GT(stoppedMidWrite, 0);
    std::printf("%d of 9 stops came while the temporary file was there\n", stoppedMidWrite);
}

}  // namespace
