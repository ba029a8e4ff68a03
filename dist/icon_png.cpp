// icon_png OUT_FOLDER: writes the programs' own icons as PNG files for the
// desktop's icon theme, OUT_FOLDER/kivedit.png and OUT_FOLDER/pex11w.png, so
// the menu shows the same pictures as the programs' windows. The pictures are
// drawn in code (the editor's resources and pex11w's front end); this tool
// only encodes them: 8-bit RGB rows, one stored (uncompressed) deflate block
// per 65,535 bytes, which every PNG reader takes.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "editor/resources/resources.h"
#include "nodes/window/window_front_end.h"
#include "platform/user/resources.h"

namespace {

using Bytes = std::vector<uint8_t>;

uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putBigEndian(Bytes& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void putChunk(Bytes& out, const char type[4], const Bytes& data) {
    putBigEndian(out, static_cast<uint32_t>(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    putBigEndian(out, crc32(body.data(), body.size()));
}

// A zlib stream of stored blocks.
Bytes zlibStored(const Bytes& raw) {
    Bytes out{0x78, 0x01};
    size_t at = 0;
    do {
        const size_t size = std::min<size_t>(raw.size() - at, 65535);
        const bool last = at + size == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<uint8_t>(size));
        out.push_back(static_cast<uint8_t>(size >> 8));
        out.push_back(static_cast<uint8_t>(~size));
        out.push_back(static_cast<uint8_t>(~size >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
    } while (at < raw.size());
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    putBigEndian(out, (b << 16) | a);
    return out;
}

// Red, green, blue of pixel (x, y), for either depth of the registry.
void rgbAt(const ImageResource& image, int x, int y, Bytes& out) {
    const size_t index = static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x);
    if (image.bitsPerPixel == 24) {
        out.insert(out.end(), image.pixels.begin() + static_cast<std::ptrdiff_t>(index * 3),
                   image.pixels.begin() + static_cast<std::ptrdiff_t>(index * 3 + 3));
        return;
    }
    const COLORREF colour = image.pixels[index] < image.palette.size() ? image.palette[image.pixels[index]] : 0;
    out.push_back(static_cast<uint8_t>(colour & 0xFF));
    out.push_back(static_cast<uint8_t>((colour >> 8) & 0xFF));
    out.push_back(static_cast<uint8_t>((colour >> 16) & 0xFF));
}

Bytes encodePng(const ImageResource& image) {
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    putBigEndian(header, static_cast<uint32_t>(image.width));
    putBigEndian(header, static_cast<uint32_t>(image.height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
    putChunk(out, "IHDR", header);
    Bytes raw;
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);  // filter: none
        for (int x = 0; x < image.width; ++x) rgbAt(image, x, y, raw);
    }
    putChunk(out, "IDAT", zlibStored(raw));
    putChunk(out, "IEND", {});
    return out;
}

bool writeIcon(const char* resource, const std::string& path) {
    const ImageResource* icon = findIconResource(resource);
    if (!icon || icon->width <= 0 || icon->height <= 0) {
        std::fprintf(stderr, "icon_png: no icon %s\n", resource);
        return false;
    }
    const Bytes png = encodePng(*icon);
    FILE* file = std::fopen(path.c_str(), "wb");
    const bool written = file && std::fwrite(png.data(), 1, png.size(), file) == png.size();
    if (file && std::fclose(file) != 0) return false;
    if (!written) std::fprintf(stderr, "icon_png: cannot write %s\n", path.c_str());
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: icon_png OUT_FOLDER\n");
        return 2;
    }
    registerEditorResources();
    registerPex11wResources();
    const std::string folder = argv[1];
    const bool ok = writeIcon("MAIN_ICON", folder + "/kivedit.png") && writeIcon(pexIconName, folder + "/pex11w.png");
    return ok ? 0 : 1;
}
