/*
 * Connects the node builder to two stdio streams, which it borrows and never closes. Each file
 * name is asked for with a prompt and read as one line; an empty answer and the end of the input
 * both come back as no name.
 */
#include "nodes/console/console_front_end.h"

#include <unistd.h>

#include <fstream>
#include <string>

ConsoleFrontEnd::ConsoleFrontEnd(std::FILE* input, std::FILE* output)
    : input_(input), output_(output), outputIsTerminal_(::isatty(::fileno(output)) != 0) {}

void ConsoleFrontEnd::writeOutput(std::string_view text) { std::fwrite(text.data(), 1, text.size(), output_); }

// The spinner flushes so that a person sees it turn; a pipe or a file gets
// the same bytes without a write for every spinner step.
void ConsoleFrontEnd::flushOutput() {
    if (outputIsTerminal_) std::fflush(output_);
}

FrontEnd::MemoryFigures ConsoleFrontEnd::memoryFigures() { return {availableMemory(), std::nullopt}; }

std::string ConsoleFrontEnd::readLine() {
    std::string line;
    // The int keeps EOF apart from a byte 0xFF. A last line without a newline still counts.
    for (int c; (c = std::fgetc(input_)) != EOF && c != '\n';) line.push_back(static_cast<char>(c));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

std::optional<std::string> ConsoleFrontEnd::inputName() {
    print("Input WAD file\t\t\t");
    // Flushed even when the output is no terminal: the prompt has no newline, and the program now
    // waits for the answer.
    std::fflush(output_);
    std::string name = readLine();
    if (name.empty()) return std::nullopt;
    return name;
}

void ConsoleFrontEnd::alert() {
    if (::isatty(STDERR_FILENO)) std::fputc('\a', stderr);
}

std::optional<std::string> ConsoleFrontEnd::outputName() {
    print("\bOutput WAD file\t\t\t");
    std::fflush(output_);
    std::string name = readLine();
    if (name.empty()) return std::nullopt;
    return name;
}

uint64_t availableMemory() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    uint64_t kilobytes = 0;
    std::string unit;
    // The figures are in units of 1024 bytes. If the file cannot be opened, the first read fails
    // and the result is 0.
    while (meminfo >> key >> kilobytes >> unit)
        if (key == "MemAvailable:") return kilobytes * 1024;
    return 0;
}
