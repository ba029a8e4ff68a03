// The profile services: initialisation files read and edited as text, so that
// a write changes one line and leaves every other byte of the file alone.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/output_file.h"
#include "platform/kernel/ascii.h"
#include "platform/kernel/kernel.h"

namespace {

constexpr size_t none = static_cast<size_t>(-1);

enum class LineKind { other, section, key };

// One line of the file, as positions in its text.
struct ProfileLine {
    size_t begin = 0;  // first byte
    size_t end = 0;    // end of the text, before the line break
    size_t next = 0;   // first byte of the following line
    LineKind kind = LineKind::other;
    std::string_view name;  // the section's or the key's name, without blanks
    size_t valueBegin = 0;  // key lines: the value's first byte, after "=" and blanks
};

ProfileLine classify(std::string_view text, ProfileLine line) {
    const std::string_view whole = text.substr(line.begin, line.end - line.begin);
    const size_t start = whole.find_first_not_of(" \t");
    if (start == std::string_view::npos || whole[start] == ';') return line;  // blank or comment
    if (whole[start] == '[') {
        const size_t close = whole.find(']', start);
        line.kind = LineKind::section;
        line.name = trimBlanks(whole.substr(start + 1, close == std::string_view::npos ? close : close - start - 1));
        return line;
    }
    const size_t equals = whole.find('=');
    if (equals == std::string_view::npos) return line;  // a free-form line, e.g. of a type table
    line.kind = LineKind::key;
    line.name = trimBlanks(whole.substr(0, equals));
    const size_t value = whole.find_first_not_of(" \t", equals + 1);
    line.valueBegin = line.begin + (value == std::string_view::npos ? whole.size() : value);
    return line;
}

// Lines end at LF; a CR before it belongs to the line break.
std::vector<ProfileLine> splitLines(std::string_view text) {
    std::vector<ProfileLine> lines;
    size_t begin = 0;
    while (begin < text.size()) {
        const size_t lf = text.find('\n', begin);
        ProfileLine line;
        line.begin = begin;
        line.next = lf == std::string_view::npos ? text.size() : lf + 1;
        line.end = lf == std::string_view::npos ? text.size() : lf;
        if (line.end > begin && text[line.end - 1] == '\r') --line.end;
        lines.push_back(classify(text, line));
        begin = line.next;
    }
    return lines;
}

// The line break of a line that a write adds: the file's first one, LF for a new file.
std::string lineBreakOf(std::string_view text) {
    const size_t lf = text.find('\n');
    return lf != std::string_view::npos && lf > 0 && text[lf - 1] == '\r' ? "\r\n" : "\n";
}

size_t findSection(const std::vector<ProfileLine>& lines, std::string_view section) {
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind == LineKind::section && equalsIgnoringCase(lines[i].name, section)) return i;
    }
    return none;
}

size_t sectionEnd(const std::vector<ProfileLine>& lines, size_t header) {
    size_t i = header + 1;
    while (i < lines.size() && lines[i].kind != LineKind::section) ++i;
    return i;
}

size_t findKey(const std::vector<ProfileLine>& lines, size_t header, std::string_view key) {
    for (size_t i = header + 1; i < sectionEnd(lines, header); ++i) {
        if (lines[i].kind == LineKind::key && equalsIgnoringCase(lines[i].name, key)) return i;
    }
    return none;
}

// The last line of the section that is not blank (the header when there is none).
size_t lastFilledLine(std::string_view text, const std::vector<ProfileLine>& lines, size_t header) {
    size_t last = header;
    for (size_t i = header + 1; i < sectionEnd(lines, header); ++i) {
        if (!trimBlanks(text.substr(lines[i].begin, lines[i].end - lines[i].begin)).empty()) last = i;
    }
    return last;
}

// The file's bytes; empty for a file that does not exist yet, none when it
// exists but cannot be read.
std::optional<std::string> readProfileFile(const std::string& path) {
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return (errno == ENOENT || errno == ENOTDIR) ? std::optional<std::string>("") : std::nullopt;
    std::optional<std::string> text("");
    struct stat status {};
    if (::fstat(file, &status) != 0 || S_ISDIR(status.st_mode)) text.reset();
    char chunk[8192];
    ssize_t n = 0;
    while (text && (n = ::read(file, chunk, sizeof chunk)) != 0) {
        if (n > 0) {
            text->append(chunk, static_cast<size_t>(n));
        } else if (errno != EINTR) {
            text.reset();
        }
    }
    ::close(file);
    return text;
}

std::string_view valueOf(std::string_view text, const ProfileLine& line) {
    std::string_view value = trimBlanks(text.substr(line.valueBegin, line.end - line.valueBegin));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

std::optional<std::string> readValue(LPCSTR section, LPCSTR key, LPCSTR file) {
    if (!section || !key || !file) return std::nullopt;
    const std::string text = readProfileFile(resolveDosPath(file)).value_or("");
    const auto lines = splitLines(text);
    const size_t header = findSection(lines, trimBlanks(section));
    if (header == none) return std::nullopt;
    const size_t line = findKey(lines, header, trimBlanks(key));
    if (line == none) return std::nullopt;
    return std::string(valueOf(text, lines[line]));
}

// Blanks, an optional sign, then decimal digits up to the first other
// character, wrapping modulo 2^32; none without digits.
std::optional<uint32_t> parseDecimal(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    const size_t digits = i;
    uint32_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + uint32_t(text[i] - '0');
    if (i == digits) return std::nullopt;
    return negative ? 0u - value : value;
}

// Names and values that could not be read back as written are refused rather
// than written into the file: a line break would split the line, "=" end a
// key, "]" a section name, and a leading "[" or ";" make a key line something else.
bool writable(std::string_view section, std::string_view key, std::string_view value) {
    const auto breaksLine = [](std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; };
    return !section.empty() && !key.empty() && !breaksLine(section) && !breaksLine(key) && !breaksLine(value) &&
           section.find(']') == std::string_view::npos && key.find('=') == std::string_view::npos &&
           key.front() != '[' && key.front() != ';';
}

// `text` with the key set to `value`.
std::string withValue(const std::string& text, std::string_view section, std::string_view key, std::string_view value) {
    const auto lines = splitLines(text);
    const std::string lineBreak = lineBreakOf(text);
    const size_t header = findSection(lines, section);
    if (header == none) {
        const bool open = !text.empty() && text.back() != '\n';
        return text + (open ? lineBreak : "") + "[" + std::string(section) + "]" + lineBreak + std::string(key) + "=" +
               std::string(value) + lineBreak;
    }
    const size_t line = findKey(lines, header, key);
    if (line != none) {
        // A value that already reads back as `value` keeps the user's spacing and quotes.
        if (valueOf(text, lines[line]) == trimBlanks(value)) return text;
        return text.substr(0, lines[line].valueBegin) + std::string(value) + text.substr(lines[line].end);
    }
    const ProfileLine& after = lines[lastFilledLine(text, lines, header)];
    const bool open = text[after.next - 1] != '\n';  // the file's last line, without a line break
    return text.substr(0, after.next) + (open ? lineBreak : "") + std::string(key) + "=" + std::string(value) +
           lineBreak + text.substr(after.next);
}

bool replaceFile(const std::string& path, const std::string& text) {
    std::error_code ignored;  // a folder that cannot be made fails the create below
    const auto folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
    OutputFile out;
    return out.create(path, static_cast<int64_t>(text.size())) && out.write(text.data(), text.size()) && out.commit();
}

int copyCut(std::string_view text, LPSTR buffer, int size) {
    const size_t count = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<int>(count);
}

}  // namespace

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file) {
    const auto value = readValue(section, key, file);
    const auto number = value ? parseDecimal(*value) : std::nullopt;
    return number ? *number : static_cast<UINT>(defaultValue);
}

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size, LPCSTR file) {
    if (!buffer || size <= 0) return 0;
    const auto value = readValue(section, key, file);
    return copyCut(value ? std::string_view(*value) : std::string_view(defaultValue ? defaultValue : ""), buffer, size);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    if (!section || !key || !value || !file) return FALSE;
    const std::string_view sectionName = trimBlanks(section);
    const std::string_view keyName = trimBlanks(key);
    if (!writable(sectionName, keyName, value)) return FALSE;
    const std::string path = resolveDosPath(file);
    const auto text = readProfileFile(path);
    if (!text) return FALSE;
    const std::string updated = withValue(*text, sectionName, keyName, value);
    if (updated == *text) return TRUE;  // nothing changes: the file is not rewritten
    return replaceFile(path, updated) ? TRUE : FALSE;
}
