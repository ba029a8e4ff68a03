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

std::string writeFailedMessage(const OutputFile& file) {
    const char* const outcome = file.targetChanged()
                                    ? "The save has failed; the file was being written in place and may be incomplete."
                                    : "The save has failed; the file on disk is as it was before.";
    return "An error occurred while writing " + file.target() + " (" + file.error() + "). " + outcome;
}

std::string tooLargeMessage(const std::string& path, int64_t size) {
    return "The level would make " + path + " " + std::to_string(size) + " bytes long, more than the " +
           std::to_string(outputFileSizeLimit) +
           " bytes a WAD file can address. Nothing was written; the file on disk is as it was before.";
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

// The file's size, and the directory's position in it: the lumps follow the
// header with no gaps.
int64_t directoryPosition() {
    int64_t position = wadHeaderSize;
    for (size_t i = 0; i < level.lumps.size(); ++i)
        position += level.lumps[i]->writtenSize(level.directory[static_cast<size_t>(level.firstEntry) + i]);
    return position;
}

}  // namespace

std::optional<std::string> writePwad(const std::string& path) {
    const int64_t directory = directoryPosition();
    const int64_t size = directory + static_cast<int64_t>(level.lumps.size()) * lumpEntrySize;
    if (size > outputFileSizeLimit) return tooLargeMessage(path, size);
    OutputFile file;
    if (!file.create(path, size)) return cannotCreateMessage(path);
    std::memcpy(level.header.magic, "PWAD", 4);
    level.header.lumpCount = level.lumpTotal();
    // Every offset is known before the first byte: the file is written front
    // to back in one pass, which a device or a FIFO needs.
    level.header.directoryOffset = static_cast<int32_t>(directory);
    writeHeader(file);
    for (size_t i = 0; i < level.lumps.size(); ++i)
        level.lumps[i]->write(file, level.directory[static_cast<size_t>(level.firstEntry) + i]);
    writeDirectory(file);
    if (!file.commit()) return writeFailedMessage(file);
    return std::nullopt;
}
