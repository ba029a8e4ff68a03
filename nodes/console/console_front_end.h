// The console front end of pex11: standard output for the text, two lines of
// standard input for the file names.
#pragma once

#include <cstdio>

#include "nodes/services.h"

class ConsoleFrontEnd : public FrontEnd {
public:
    ConsoleFrontEnd(std::FILE* input, std::FILE* output);

    void writeOutput(std::string_view text) override;
    void flushOutput() override;
    MemoryFigures memoryFigures() override;
    std::optional<std::string> inputName() override;
    // A terminal bell on standard error, and only when that is a terminal:
    // standard output must carry the run's text alone.
    void alert() override;
    std::optional<std::string> outputName() override;

private:
    // One line without its line end; empty at the end of the input.
    std::string readLine();

    std::FILE* input_;
    std::FILE* output_;
    bool outputIsTerminal_;
};

// Free memory as the system reports it (MemAvailable), in bytes; 0 when unknown.
uint64_t availableMemory();
