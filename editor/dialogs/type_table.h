// Type tables: the names of thing types, line specials and sector specials,
// read from the user's own sections of the configuration file into a sorted
// drop-down list whose entries carry their numbers as item data. The program
// reads these sections and never writes them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/user/user.h"

struct TypeEntry {
    int16_t number;
    std::string description;
    bool operator==(const TypeEntry&) const = default;
};

// The headers of the three sections.
constexpr const char* thingTypesHeader = "[THINGS]";
constexpr const char* lineTypesHeader = "[LINETYPES]";
constexpr const char* sectorTypesHeader = "[SPECIAL]";

// A line of a section holds at most this many characters; the rest of a
// longer line is read as the next line.
constexpr size_t typeLineLength = 131;

// The file's text cut into lines: LF ends a line, CR is dropped wherever it
// stands, a line longer than typeLineLength is cut, and a last line without
// a break counts.
std::vector<std::string> typeTableLines(std::string_view fileText);

// The number at the start of an entry line: blanks and tabs, an optional
// sign, decimal digits; reduced modulo 65536 digit by digit and read as
// signed 16 bits. No digits: 0.
int16_t typeLineNumber(std::string_view line);

// The entries of the section under `header` (the whole line, exact case),
// in file order, up to the next line that starts with "[". Empty lines are
// skipped, and so is a line without a comma: it names no description.
std::vector<TypeEntry> readTypeSection(std::string_view fileText, const char* header);

// Fills list `listId` of the dialog from the section of the configuration
// file, then selects the list's first entry. A missing file or section
// leaves the list empty; nothing is reported.
void loadTypeTable(HWND dialog, int listId, const char* header);
// Selects the first entry in list order whose number is `number`; none when
// no entry has it.
void selectTypeByNumber(HWND dialog, int listId, int16_t number);
// The selected entry's number; none while the list has no selection.
std::optional<int16_t> selectedTypeNumber(HWND dialog, int listId);
