#include "editor/level/write_pwad.h"

#include <cstring>
#include <vector>

#include "base/output_file.h"
#include "editor/level/level.h"

namespace {

// "procdure" is the program's own misspelling, kept letter for letter.
std::string cannotCreateMessage(const std::string& path) {
    return "I was unable to create a new file called " + path + ". The save procdure has failed.";
}

std::string writeFailedMessage(const std::string& path, const std::string& error) {
    return "An error occurred while writing " + path + " (" + error +
           "). The save has failed; the file on disk is as it was before.";
}

void writeHeader(OutputFile& file) {
    uint8_t bytes[wadHeaderSize];
    encodeWadHeader(level.header, bytes);
    file.write(bytes, sizeof bytes);
}

// The level's directory entries, with one write.
void writeDirectory(OutputFile& file) {
    std::vector<uint8_t> bytes(level.lumps.size() * lumpEntrySize);
    for (size_t i = 0; i < level.lumps.size(); ++i)
        encodeLumpEntry(level.directory[static_cast<size_t>(level.firstEntry) + i], bytes.data() + i * lumpEntrySize);
    file.write(bytes.data(), bytes.size());
}

}  // namespace

std::optional<std::string> writePwad(const std::string& path) {
    OutputFile file;
    if (!file.create(path)) return cannotCreateMessage(path);
    std::memcpy(level.header.magic, "PWAD", 4);
    level.header.lumpCount = level.lumpTotal();
    // The header goes first with a stale directory offset and again at the
    // end, once the directory's position is known.
    writeHeader(file);
    for (size_t i = 0; i < level.lumps.size(); ++i)
        level.lumps[i]->write(file, level.directory[static_cast<size_t>(level.firstEntry) + i]);
    level.header.directoryOffset = static_cast<int32_t>(file.position());
    writeDirectory(file);
    file.seek(0);
    writeHeader(file);
    if (!file.commit()) return writeFailedMessage(path, file.error());
    return std::nullopt;
}
