// Block transfers between contexts, converting between 8-bit and 32-bit
// pixels through the contexts' palettes.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/gdi/target.h"

using namespace gdi;

namespace {

// Source pixels turned into the destination's format: an 8-bit source shows
// through its own context's palette; a colour going into an 8-bit target
// takes the nearest entry of the target context's palette.
class PixelConverter {
public:
    PixelConverter(HDC source, int sourceDepth, HDC dest, int destDepth)
        : source_(source), sourceDepth_(sourceDepth), dest_(dest), destDepth_(destDepth) {}
    uint32_t operator()(uint32_t s) {
        if (sourceDepth_ == destDepth_) return s;
        const COLORREF c = colourOf(s, *source_->palette, sourceDepth_);
        auto [it, added] = cache_.try_emplace(c, 0);
        if (added) it->second = pixelFor(dest_, c, destDepth_);
        return it->second;
    }

private:
    HDC source_;
    int sourceDepth_;
    HDC dest_;
    int destDepth_;
    std::unordered_map<COLORREF, uint32_t> cache_;
};

// The source block in the destination's format, read before anything is
// written, so a transfer within one context may overlap itself.
std::vector<uint32_t> readBlock(HDC source, const Raster& from, int sx, int sy, const RECT& area, HDC dest,
                                int destDepth) {
    PixelConverter convert(source, from.depth, dest, destDepth);
    std::vector<uint32_t> block;
    block.reserve(static_cast<size_t>(area.right - area.left) * static_cast<size_t>(area.bottom - area.top));
    for (LONG y = 0; y < area.bottom - area.top; ++y)
        for (LONG x = 0; x < area.right - area.left; ++x) block.push_back(convert(readPixel(from, sx + x, sy + y)));
    return block;
}

void writeBlock(const Raster& to, const RECT& area, const std::vector<uint32_t>& block, MixTable table,
                uint32_t pattern) {
    size_t i = 0;
    if (table == ternaryMix(SRCCOPY)) {
        for (LONG y = area.top; y < area.bottom; ++y)
            for (LONG x = area.left; x < area.right; ++x) writePixel(to, x, y, block[i++]);
        return;
    }
    for (LONG y = area.top; y < area.bottom; ++y)
        for (LONG x = area.left; x < area.right; ++x, ++i) {
            const PixelOp op = reduceMix(table, pattern, block[i], to.depth);
            writePixel(to, x, y, (readPixel(to, x, y) & op.keep) ^ op.flip);
        }
}

}  // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop) {
    const MixTable table = ternaryMix(rop);
    if (!mixReadsSource(table)) return PatBlt(dest, x, y, width, height, rop);
    if (!liveContext(dest) || !liveContext(source) || width <= 0 || height <= 0) return FALSE;
    const Target to = targetOf(dest);
    const Target from = targetOf(source);
    // The destination block, less what falls outside either raster.
    const int64_t dx = int64_t{sourceX} - x, dy = int64_t{sourceY} - y;
    const auto shifted = [](LONG v, int64_t by) {
        return static_cast<LONG>(std::clamp<int64_t>(v - by, INT32_MIN, INT32_MAX));
    };
    const RECT sourceArea{shifted(0, dx), shifted(0, dy), shifted(from.raster.width, dx),
                          shifted(from.raster.height, dy)};
    const RECT area = intersect(intersect(spanOf(x, y, width, height), to.bounds), sourceArea);
    if (isEmpty(area)) return TRUE;
    const std::vector<uint32_t> block = readBlock(source, from.raster, static_cast<int>(area.left + dx),
                                                  static_cast<int>(area.top + dy), area, dest, to.raster.depth);
    const Brush* brush = dest->brush->hollow ? nullptr : dest->brush;
    writeBlock(to.raster, area, block, table, pixelFor(dest, brush ? brush->colour : 0, to.raster.depth));
    report(dest, area);
    return TRUE;
}
