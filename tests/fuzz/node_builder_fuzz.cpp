// Feeds arbitrary bytes to the whole node builder run as its input file: every
// input must end with exit code 0 or 5, never a crash, a hang or a sanitizer
// report. The output goes to a private temporary folder.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "nodes/run.h"
#include "nodes/services.h"

namespace {

class FuzzFrontEnd : public FrontEnd {
public:
    FuzzFrontEnd(std::string in, std::string out) : input_(std::move(in)), output_(std::move(out)) {}
    void writeOutput(std::string_view) override {}
    MemoryFigures memoryFigures() override { return {0, std::nullopt}; }
    std::optional<std::string> inputName() override { return input_; }
    std::optional<std::string> outputName() override { return output_; }

private:
    std::string input_, output_;
};

std::string outputFolder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("PEX11_THREADS", "1", 1);
    std::string pattern = std::filesystem::temp_directory_path().string() + "/pex11-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    outputFolder = pattern;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(outputFolder, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int fd = ::memfd_create("level", MFD_CLOEXEC);
    if (fd < 0) return 0;
    if (size > 0 && ::write(fd, data, size) != static_cast<ssize_t>(size)) {
        ::close(fd);
        return 0;
    }
    FuzzFrontEnd ui("/proc/self/fd/" + std::to_string(fd), outputFolder + "/out.wad");
    const int code = runNodeBuilder(ui);
    ::close(fd);
    if (code != exitNormal && code != exitFatal) std::abort();
    return 0;
}
