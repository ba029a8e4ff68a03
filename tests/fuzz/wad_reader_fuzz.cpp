// Feeds arbitrary bytes to the WAD reader as a file: header, directory, every
// lump, and the level records decoded from each lump.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "wad/lump_name.h"
#include "wad/records.h"
#include "wad/wad_file.h"

template <class R>
static void decodeAll(const std::vector<uint8_t>& lump) {
    const auto records = decodeRecords<R>(lump.data(), lump.size());
    if (encodeRecords(records).size() > lump.size()) std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int fd = ::memfd_create("wad", MFD_CLOEXEC);
    if (fd < 0) return 0;
    if (size > 0 && ::write(fd, data, size) != static_cast<ssize_t>(size)) {
        ::close(fd);
        return 0;
    }
    WadFile file;
    if (!file.adopt(fd)) return 0;
    const WadHeader header = file.readHeader();
    const auto directory = file.readDirectory(header);
    if (directory.size() > size / 16) std::abort();  // never more than the file can hold
    for (const LumpEntry& entry : directory) {
        const auto lump = file.readLump(entry);
        if (lump.size() > size) std::abort();
        if (lumpNameEquals(entry.name, "THINGS")) decodeAll<Thing>(lump);
        if (lumpNameEquals(entry.name, "VERTEXES")) decodeAll<Vertex>(lump);
        if (lumpNameEquals(entry.name, "LINEDEFS")) decodeAll<Linedef>(lump);
        if (lumpNameEquals(entry.name, "SIDEDEFS")) decodeAll<Sidedef>(lump);
        if (lumpNameEquals(entry.name, "SECTORS")) decodeAll<Sector>(lump);
        lumpNameHasPrefix(entry.name, "MAP", 3);
    }
    return 0;
}
