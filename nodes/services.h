// The services every stage of the node builder calls (printing, the progress
// spinner, fatal errors, ending the run) and the front-end interface through
// which the console and window programs take part in one shared run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What a front end supplies. All text of the run reaches standard output
// through writeOutput; the other hooks do nothing unless a front end needs them.
class FrontEnd {
public:
    virtual ~FrontEnd() = default;

    virtual void writeOutput(std::string_view text) = 0;
    virtual void flushOutput() {}

    // The window's caption and icon (the console has neither).
    virtual void showIdentity() {}
    // Free memory in bytes; the largest free block only where the front end reports it.
    struct MemoryFigures {
        uint64_t total = 0;
        std::optional<uint64_t> largestBlock;
    };
    virtual MemoryFigures memoryFigures() = 0;
    virtual void setCloseEnabled(bool) {}
    virtual void setBusy(bool) {}
    // The input name; nullopt when the user gave none (the run then ends, exit code 0).
    virtual std::optional<std::string> inputName() = 0;
    // Sounded before the output name is asked for.
    virtual void alert() {}
    // The output name; nullopt when the user gave none ("tmp.wad" is used).
    virtual std::optional<std::string> outputName() = 0;
    // Called by spin: lets a window handle its pending messages.
    virtual void pumpMessages() {}
    // Called once when the run ends, before runNodeBuilder returns the exit code.
    virtual void finish(int /*exitCode*/) {}
};

// Exit codes of a run.
constexpr int exitNormal = 0;
constexpr int exitFatal = 5;

// Thrown by finish() and caught by runNodeBuilder, which returns the code.
struct RunEnded {
    int exitCode;
};

// The front end of the run in progress (set by runNodeBuilder).
extern FrontEnd* frontEnd;
// The spinner's 8-bit counter.
extern uint8_t spinCounter;
void resetServices();

// printf-style output to standard output, through the front end.
void print(const char* format, ...) __attribute__((format(printf, 1, 2)));
void spin();
// Advances the spinner `count` times, exactly as that many spin() calls.
void spinTimes(int64_t count);
[[noreturn]] void fatalError(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void finish(int exitCode);
