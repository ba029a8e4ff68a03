#include "nodes/services.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>

FrontEnd* frontEnd = nullptr;
uint8_t spinCounter = 0;

void resetServices() {
    frontEnd = nullptr;
    spinCounter = 0;
}

static std::string formatText(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

void print(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = formatText(format, args);
    va_end(args);
    frontEnd->writeOutput(text);
}

static const char spinnerCharacters[] = "/-\\|/-\\|";

void spin() {
    if ((spinCounter & 0x0F) == 0) {
        // Written as is: the spinner turns hundreds of thousands of times in a
        // large level, and formatting each step cost more than the step.
        const char step[2] = {'\b', spinnerCharacters[(spinCounter / 16) % 8]};
        frontEnd->writeOutput(std::string_view(step, 2));
        frontEnd->flushOutput();
    }
    spinCounter = static_cast<uint8_t>(spinCounter + 1);  // 8-bit, wraps from 255 to 0
    frontEnd->pumpMessages();
}

// The same bytes as `count` spin() calls, but gathered into few writes and
// one flush: a list of thousands of segs would cost a write and a flush every
// sixteen spins, all within moments.
void spinTimes(int64_t count) {
    char steps[512];
    size_t used = 0;
    for (int64_t i = 0; i < count; ++i) {
        if ((spinCounter & 0x0F) == 0) {
            if (used == sizeof steps) {
                frontEnd->writeOutput(std::string_view(steps, used));
                used = 0;
            }
            steps[used++] = '\b';
            steps[used++] = spinnerCharacters[(spinCounter / 16) % 8];
        }
        spinCounter = static_cast<uint8_t>(spinCounter + 1);
        frontEnd->pumpMessages();
    }
    if (used == 0) return;
    frontEnd->writeOutput(std::string_view(steps, used));
    frontEnd->flushOutput();
}

void fatalError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string message = formatText(format, args);
    va_end(args);
    print("\nProgram Error: *** %s ***\n", message.c_str());
    finish(exitFatal);
}

void finish(int exitCode) {
    frontEnd->flushOutput();
    frontEnd->finish(exitCode);
    throw RunEnded{exitCode};
}
