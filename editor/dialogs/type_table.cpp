/*
 * Turns a section of the configuration file into a drop-down list whose entries can be looked up
 * by number. The loader reads the whole file, cuts it into lines, parses the section's entries and
 * adds each description with its number as item data. The two selection functions work on the list
 * alone, so they depend on the loader having filled it and see no later change to the file.
 */
#include "editor/dialogs/type_table.h"

#include "editor/settings/shell_state.h"
#include "platform/kernel/kernel.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The whole configuration file, or nothing when it cannot be opened.
std::optional<std::string> readConfigurationText() {
    const HFILE file = _lopen(configPath.c_str(), OF_READ);
    if (file == HFILE_ERROR) return std::nullopt;
    std::string text;
    char chunk[65536];
    for (;;) {
        const UINT got = _lread(file, chunk, sizeof chunk);
        // A read error ends the loop just as the end of the file does, so the text gathered up to
        // then is still returned.
        if (got == static_cast<UINT>(HFILE_ERROR) || got == 0) break;
        text.append(chunk, got);
    }
    _lclose(file);
    return text;
}

}  // namespace

std::vector<std::string> typeTableLines(std::string_view fileText) {
    std::vector<std::string> lines;
    std::string line;
    bool open = false;  // characters read since the last line ended
    for (const char c : fileText) {
        if (c == '\r') continue;
        // LF is tested before the length, so a line of exactly 131 characters closes here as one
        // line, while 132 characters give lines of 131 and 1.
        if (c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            open = false;
            continue;
        }
        // A full line ends before the next character; the LF that may follow
        // it then ends an empty line, which every reader skips.
        if (line.size() == typeLineLength) {
            lines.push_back(std::move(line));
            line.clear();
        }
        line.push_back(c);
        open = true;
    }
    // Text that ends in LF leaves nothing open, so no empty last line is added.
    if (open) lines.push_back(std::move(line));
    return lines;
}

int16_t typeLineNumber(std::string_view line) {
    size_t i = 0;
    while (i < line.size() && isBlank(line[i])) ++i;
    bool negative = false;
    if (i < line.size() && (line[i] == '+' || line[i] == '-')) negative = line[i++] == '-';
    // Unsigned 16-bit steps wrap around: "70000" ends as 4464, "40000" stays 40000 and is returned
    // as -25536, and "-5" becomes 65531, returned as -5.
    uint16_t value = 0;
    for (; i < line.size() && isDigit(line[i]); ++i)
        value = static_cast<uint16_t>(value * 10u + static_cast<unsigned>(line[i] - '0'));
    if (negative) value = static_cast<uint16_t>(0u - value);
    return static_cast<int16_t>(value);
}

std::vector<TypeEntry> readTypeSection(std::string_view fileText, const char* header) {
    const std::vector<std::string> lines = typeTableLines(fileText);
    std::vector<TypeEntry> entries;
    size_t i = 0;
    while (i < lines.size() && lines[i] != header) ++i;
    // Steps past the header line. Without a header i already stands at the end, and the loop adds
    // nothing.
    for (++i; i < lines.size() && (lines[i].empty() || lines[i][0] != '['); ++i) {
        const std::string& line = lines[i];
        const size_t comma = line.find(',');
        if (comma == std::string::npos) continue;
        // Only the first comma splits, so "9,A, B" gives 9 and "A, B".
        entries.push_back({typeLineNumber(line), line.substr(comma + 1)});
    }
    return entries;
}

void loadTypeTable(HWND dialog, int listId, const char* header) {
    if (const std::optional<std::string> text = readConfigurationText()) {
        for (const TypeEntry& entry : readTypeSection(*text, header)) {
            // The list sorts its entries, so the returned position, not the file order, tells
            // where the number belongs.
            const LRESULT at = SendDlgItemMessage(dialog, listId, CB_ADDSTRING, 0,
                                                  reinterpret_cast<LPARAM>(entry.description.c_str()));
            // An entry the list refused has no place to hold its number.
            if (at < 0) continue;
            SendDlgItemMessage(dialog, listId, CB_SETITEMDATA, static_cast<WPARAM>(at),
                               static_cast<LPARAM>(static_cast<int32_t>(entry.number)));
        }
    }
    if (SendDlgItemMessage(dialog, listId, CB_GETCOUNT, 0, 0) > 0)
        SendDlgItemMessage(dialog, listId, CB_SETCURSEL, 0, 0);
}

void selectTypeByNumber(HWND dialog, int listId, int16_t number) {
    const LRESULT count = SendDlgItemMessage(dialog, listId, CB_GETCOUNT, 0, 0);
    LRESULT found = -1;
    for (LRESULT i = 0; i < count && found < 0; ++i) {
        const auto data =
            static_cast<int32_t>(SendDlgItemMessage(dialog, listId, CB_GETITEMDATA, static_cast<WPARAM>(i), 0));
        if (data == number) found = i;
    }
    // Still -1 when nothing matched, which clears the selection instead of leaving the previous
    // entry showing.
    SendDlgItemMessage(dialog, listId, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
}

std::optional<int16_t> selectedTypeNumber(HWND dialog, int listId) {
    const LRESULT selected = SendDlgItemMessage(dialog, listId, CB_GETCURSEL, 0, 0);
    if (selected < 0) return std::nullopt;
    return static_cast<int16_t>(SendDlgItemMessage(dialog, listId, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0));
}
