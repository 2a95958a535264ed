#include "platform/shared/crt_look.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

void CrtLook::prepare(int src_h, int dst_h) {
    if (src_h == src_h_ && dst_h == this->dst_h()) return;
    if (src_h_ < 0) {
        // What a channel keeps in a row that is this much scanline.
        for (int s = 0; s <= SHADES; ++s) {
            for (int c = 0; c < 256; ++c) {
                const int keep = GAP_DARK + (GAP_BRIGHT - GAP_DARK) * c / 255;
                const int kept = 256 * SHADES - s * (256 - keep);
                channel_[static_cast<std::size_t>(s)][static_cast<std::size_t>(c)] =
                    static_cast<std::uint8_t>((c * kept + 128 * SHADES) / (256 * SHADES));
            }
        }
    }
    src_h_ = src_h;
    shade_of_row_.assign(static_cast<std::size_t>(std::max(dst_h, 0)), 0);
    if (src_h <= 0 || dst_h <= 0) return;
    // A scanline is the bottom third of each period: one picture row, or
    // two where the output has fewer than two rows for each.
    const double period = dst_h >= 2 * src_h ? 1.0 : 2.0;
    const double step = static_cast<double>(src_h) / dst_h;
    for (int y = 0; y < dst_h; ++y) {
        const double top = y * step, bottom = (y + 1) * step;
        double dark = 0;
        for (double n = std::floor(top / period); n * period < bottom; ++n) {
            const double from = n * period + period * 2 / 3, to = (n + 1) * period;
            dark += std::max(0.0, std::min(bottom, to) - std::max(top, from));
        }
        shade_of_row_[static_cast<std::size_t>(y)] =
            static_cast<std::uint8_t>(std::clamp(static_cast<int>(std::lround(dark / step * SHADES)), 0, SHADES));
    }
}

namespace {

// Two channels a byte each, at bits 0 and 16: each taken a quarter of the
// way towards the other pixel's where that is brighter. The lanes hold 256
// more than the difference, so bit 8 of each says which is brighter.
std::uint32_t towards(std::uint32_t near, std::uint32_t own) {
    const std::uint32_t t = (near + 0x01000100u) - own;
    const std::uint32_t brighter = ((t >> 8) & 0x00010001u) * 0xFFu;
    return own + (((t & brighter) >> 2) & 0x003F003Fu);
}

std::uint32_t glowed(std::uint32_t l, std::uint32_t c, std::uint32_t r) {
    if (l == c && r == c) return c;  // most of a picture
    // The two neighbours' mean, a channel at a time (the alpha's is below
    // 0xFF, so it stays).
    const std::uint32_t near = ((l >> 1) & 0x7F7F7F7Fu) + ((r >> 1) & 0x7F7F7F7Fu);
    return towards(near & 0x00FF00FFu, c & 0x00FF00FFu) | towards((near >> 8) & 0x00FF00FFu, (c >> 8) & 0x00FF00FFu)
                                                              << 8;
}

}  // namespace

void CrtLook::glow(const std::uint32_t* in, std::uint32_t* out, int x0, int x1, int width) {
    // The row's ends take themselves for the neighbour they lack.
    const auto at = [&](int x) { return glowed(in[std::max(x - 1, 0)], in[x], in[std::min(x + 1, width - 1)]); };
    if (x0 > x1) return;
    out[x0] = at(x0);
    for (int x = x0 + 1; x < x1; ++x) out[x] = glowed(in[x - 1], in[x], in[x + 1]);
    if (x1 > x0) out[x1] = at(x1);
}

void CrtLook::shade(int y, const std::uint32_t* in, std::uint32_t* out, int x0, int x1) const {
    const int s = shade_of_row_[static_cast<std::size_t>(y)];
    if (s == 0) {
        if (in != out) std::memcpy(out + x0, in + x0, static_cast<std::size_t>(x1 - x0 + 1) * 4);
        return;
    }
    const auto& channel = channel_[static_cast<std::size_t>(s)];
    // A row is mostly runs of one colour: each run is looked up once.
    std::uint32_t last_in = ~in[x0], last_out = 0;
    for (int x = x0; x <= x1; ++x) {
        const std::uint32_t c = in[x];
        if (c != last_in) {
            last_in = c;
            last_out = (c & 0xFF000000u) | static_cast<std::uint32_t>(channel[(c >> 16) & 0xFFu]) << 16 |
                       static_cast<std::uint32_t>(channel[(c >> 8) & 0xFFu]) << 8 | channel[c & 0xFFu];
        }
        out[x] = last_out;
    }
}

}  // namespace platform
