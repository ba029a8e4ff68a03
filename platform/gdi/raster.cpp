// The pixel core: one mix formula, the line drawer and the area fill.
#include "platform/gdi/raster.h"

#include <algorithm>
#include <cstdlib>

namespace gdi {

MixTable binaryMix(int rop2) {
    // The code less one is the table over (p << 1 | d); spread it over the
    // ternary table so that the source makes no difference.
    const unsigned binary = static_cast<unsigned>(rop2 - 1) & 0xF;
    MixTable table = 0;
    for (unsigned p = 0; p < 2; ++p)
        for (unsigned s = 0; s < 2; ++s)
            for (unsigned d = 0; d < 2; ++d)
                if (binary >> (p << 1 | d) & 1) table |= static_cast<MixTable>(1u << (p << 2 | s << 1 | d));
    return table;
}

uint32_t mix(MixTable table, uint32_t p, uint32_t s, uint32_t d) {
    uint32_t result = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!(table >> i & 1)) continue;
        result |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return result;
}

PixelOp reduceMix(MixTable table, uint32_t p, uint32_t s, int depth) {
    const uint32_t onZero = mix(table, p, s, 0);
    const uint32_t onOne = mix(table, p, s, ~0u);
    PixelOp op{onZero ^ onOne, onZero};
    if (depth == 8) {
        op.keep &= 0xFF;
        op.flip &= 0xFF;
    } else {
        // The alpha byte of an RGB32 pixel stays 0xff whatever the mix.
        op.keep &= 0x00FFFFFF;
        op.flip = (op.flip & 0x00FFFFFF) | 0xFF000000;
    }
    return op;
}

namespace {

template <typename Pixel>
void fillRows(const Raster& r, const RECT& area, PixelOp op) {
    const auto keep = static_cast<Pixel>(op.keep);
    const auto flip = static_cast<Pixel>(op.flip);
    for (LONG y = area.top; y < area.bottom; ++y) {
        Pixel* row = reinterpret_cast<Pixel*>(r.bits + y * r.stride);
        Pixel* const end = row + area.right;
        if (keep == 0) {
            std::fill(row + area.left, end, flip);
            continue;
        }
        for (Pixel* p = row + area.left; p < end; ++p) *p = static_cast<Pixel>((*p & keep) ^ flip);
    }
}

using Wide = __int128;  // products of two 33-bit differences

// Smallest integer not below a / b, for b > 0.
Wide ceilDiv(Wide a, Wide b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); }

// One line in the frame of its major axis: step i (0 <= i < n) lies at
// major = major0 + majorSign * i and minor = minor0 + minorSign * q(i), where
// q(i) = floor((2 i dm + n - 1) / 2n) is i * dm / n rounded to nearest, a
// tie going back toward the start.
struct LineFrame {
    int64_t major0, minor0;
    int majorSign, minorSign;
    int64_t n, dm;
    bool xMajor;
};

LineFrame frameOf(POINT from, POINT to) {
    const int64_t dx = int64_t{to.x} - from.x;
    const int64_t dy = int64_t{to.y} - from.y;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const int64_t dMajor = xMajor ? dx : dy;
    const int64_t dMinor = xMajor ? dy : dx;
    return LineFrame{xMajor ? from.x : from.y,
                     xMajor ? from.y : from.x,
                     dMajor < 0 ? -1 : 1,
                     dMinor < 0 ? -1 : 1,
                     std::llabs(dMajor),
                     std::llabs(dMinor),
                     xMajor};
}

// The steps whose coordinate `start + sign * step` lies in [lo, hi).
void limitSteps(int64_t start, int sign, int64_t lo, int64_t hi, int64_t& first, int64_t& end) {
    if (sign > 0) {
        first = std::max(first, lo - start);
        end = std::min(end, hi - start);
    } else {
        first = std::max(first, start - hi + 1);
        end = std::min(end, start - lo + 1);
    }
}

// The steps whose minor coordinate lies in [lo, hi): q(i) is monotonic, so
// they are the steps from the first with q >= qLo to the first with q >= qHi.
void limitMinorSteps(const LineFrame& f, int64_t lo, int64_t hi, int64_t& first, int64_t& end) {
    const int64_t minor1 = f.minor0 + f.minorSign * f.dm;
    if (f.minor0 >= lo && f.minor0 < hi && minor1 >= lo && minor1 < hi) return;  // never leaves
    int64_t qLo = lo - f.minor0, qHi = hi - f.minor0;
    if (f.minorSign < 0) {
        qLo = f.minor0 - hi + 1;
        qHi = f.minor0 - lo + 1;
    }
    if (f.dm == 0) {
        if (qLo > 0 || qHi <= 0) end = first;
        return;
    }
    const auto stepFor = [&](int64_t q) { return ceilDiv(Wide{2} * q * f.n - f.n + 1, Wide{2} * f.dm); };
    first = static_cast<int64_t>(std::max<Wide>(first, stepFor(qLo)));
    end = static_cast<int64_t>(std::min<Wide>(end, stepFor(qHi)));
}

// q(i), and the remainder the walk carries from there.
struct MinorStep {
    int64_t q, rest;
};

MinorStep minorAt(const LineFrame& f, int64_t i) {
    if (i == 0) return MinorStep{0, f.n - 1};
    if (i < (int64_t{1} << 30) && f.dm < (int64_t{1} << 31)) {
        const int64_t numerator = 2 * i * f.dm + f.n - 1;
        return MinorStep{numerator / (2 * f.n), numerator % (2 * f.n)};
    }
    const Wide numerator = Wide{2} * i * f.dm + f.n - 1;
    return MinorStep{static_cast<int64_t>(numerator / (2 * f.n)), static_cast<int64_t>(numerator % (2 * f.n))};
}

POINT pointAt(const LineFrame& f, int64_t i, int64_t q) {
    const auto major = static_cast<LONG>(f.major0 + f.majorSign * i);
    const auto minor = static_cast<LONG>(f.minor0 + f.minorSign * q);
    return f.xMajor ? POINT{major, minor} : POINT{minor, major};
}

// Walks `steps` pixels from `start` and returns how many minor steps it took
// to reach the last.
template <typename Pixel>
int64_t walkLine(const Raster& r, const LineFrame& f, POINT start, int64_t rest, int64_t steps, PixelOp op) {
    const ptrdiff_t xStep = static_cast<ptrdiff_t>(sizeof(Pixel));
    const ptrdiff_t majorStep = (f.xMajor ? xStep : r.stride) * f.majorSign;
    const ptrdiff_t minorStep = (f.xMajor ? r.stride : xStep) * f.minorSign;
    const int64_t rise = 2 * f.dm, run = 2 * f.n;
    uint8_t* at = r.bits + start.y * r.stride + start.x * xStep;
    const auto keep = static_cast<Pixel>(op.keep);
    const auto flip = static_cast<Pixel>(op.flip);
    int64_t minorSteps = 0;
    for (int64_t i = 1;; ++i) {
        Pixel* p = reinterpret_cast<Pixel*>(at);
        *p = static_cast<Pixel>((*p & keep) ^ flip);
        if (i == steps) break;
        at += majorStep;
        rest += rise;
        if (rest >= run) {
            rest -= run;
            at += minorStep;
            ++minorSteps;
        }
    }
    return minorSteps;
}

}  // namespace

void fillArea(const Raster& r, const RECT& area, PixelOp op) {
    if (area.left >= area.right || area.top >= area.bottom) return;
    if (r.depth == 8)
        fillRows<uint8_t>(r, area, op);
    else
        fillRows<uint32_t>(r, area, op);
}

RECT drawLine(const Raster& r, const RECT& clip, POINT from, POINT to, PixelOp op) {
    const LineFrame f = frameOf(from, to);
    int64_t first = 0, end = f.n;
    const RECT empty{0, 0, 0, 0};
    if (clip.left >= clip.right || clip.top >= clip.bottom) return empty;
    limitSteps(f.major0, f.majorSign, f.xMajor ? clip.left : clip.top, f.xMajor ? clip.right : clip.bottom, first, end);
    limitMinorSteps(f, f.xMajor ? clip.top : clip.left, f.xMajor ? clip.bottom : clip.right, first, end);
    if (first >= end) return empty;
    const MinorStep m = minorAt(f, first);
    const POINT a = pointAt(f, first, m.q);
    const int64_t steps = end - first;
    const int64_t minorSteps =
        r.depth == 8 ? walkLine<uint8_t>(r, f, a, m.rest, steps, op) : walkLine<uint32_t>(r, f, a, m.rest, steps, op);
    // Both coordinates are monotonic, so the end pixels bound the rest.
    const POINT b = pointAt(f, end - 1, m.q + minorSteps);
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
}

}  // namespace gdi
