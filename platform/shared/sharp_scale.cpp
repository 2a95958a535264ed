#include "platform/shared/sharp_scale.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

std::uint32_t blend(std::uint32_t a, std::uint32_t b, int weight) {
    // Most of a picture is areas of one colour, where there is nothing to blend.
    if (a == b || weight >= 256) return a;
    if (weight <= 0) return b;
    const std::uint64_t wa = static_cast<std::uint64_t>(weight);
    const std::uint64_t wb = 256 - wa;
    const std::uint64_t rb = ((a & 0xFF00FFu) * wa + (b & 0xFF00FFu) * wb + 0x800080u) >> 8;
    const std::uint64_t g = ((a & 0xFF00u) * wa + (b & 0xFF00u) * wb + 0x8000u) >> 8;
    return 0xFF000000u | (static_cast<std::uint32_t>(rb) & 0xFF00FFu) | (static_cast<std::uint32_t>(g) & 0xFF00u);
}

}  // namespace

void SharpScaler::Axis::prepare(int src, int dst) {
    taps.assign(static_cast<std::size_t>(std::max(dst, 0)), Tap{});
    lo.assign(static_cast<std::size_t>(std::max(src, 0)), dst);
    hi.assign(static_cast<std::size_t>(std::max(src, 0)), -1);
    whole = true;
    if (src <= 0 || dst <= 0) return;
    const long long s = src, d = dst;
    for (long long o = 0; o < d; ++o) {
        Tap tap;
        if (d >= s) {
            // Output pixel o covers [o*s/d, (o+1)*s/d) of the picture: one
            // pixel, or the end of one and the start of the next.
            const long long first = o * s / d;
            tap.first = static_cast<int>(first);
            // With 2 picture pixels on 3, output 1 spans 2/3 to 4/3: first is 0 and the weight is
            // (1 * 256 + 1) / 2 = 128, half from each.
            if ((o + 1) * s > (first + 1) * d) {
                tap.weight = static_cast<int>((((first + 1) * d - o * s) * 256 + s / 2) / s);
            }
        } else {
            // Smaller than the picture: the two pixels nearest the centre.
            const long long centre = (2 * o + 1) * s - d;  // 2d times the centre's position
            // With 3 picture pixels on 2, output 0 has centre 1 of 4, so first is 0 and the weight
            // 256 - 258 / 4 = 192; output 1 has centre 7, so first is 1, fraction 3 and the weight
            // 64.
            const long long first = std::clamp<long long>(centre / (2 * d), 0, s - 1);
            const long long fraction = centre - first * 2 * d;  // of 2d
            tap.first = static_cast<int>(first);
            tap.weight = static_cast<int>(256 - (fraction * 256 + d) / (2 * d));
        }
        // The last picture pixel has no neighbour: a smaller weight would make reach index lo and
        // hi past their end.
        if (tap.first + 1 >= src) tap.weight = 256;
        tap.weight = std::clamp(tap.weight, 0, 256);
        taps[static_cast<std::size_t>(o)] = tap;
        auto reach = [&](int p) {
            lo[static_cast<std::size_t>(p)] = std::min(lo[static_cast<std::size_t>(p)], static_cast<int>(o));
            hi[static_cast<std::size_t>(p)] = std::max(hi[static_cast<std::size_t>(p)], static_cast<int>(o));
        };
        if (tap.weight > 0) reach(tap.first);
        if (tap.weight < 256) {
            reach(tap.first + 1);
            whole = false;
        }
    }
}

void SharpScaler::prepare(int src_w, int src_h, int dst_w, int dst_h) {
    if (src_w == this->src_w() && src_h == this->src_h() && dst_w == this->dst_w() && dst_h == this->dst_h()) {
        return;
    }
    x_.prepare(src_w, dst_w);
    y_.prepare(src_h, dst_h);
    for (auto& row : rows_) row.assign(static_cast<std::size_t>(std::max(dst_w, 0)), 0);
    row_of_[0] = row_of_[1] = -1;
}

const std::uint32_t* SharpScaler::source_row(const Picture& picture, int y, int x0, int x1) {
    if (look_ == Look::Plain) return picture.row(y);
    for (int i = 0; i < 2; ++i) {
        if (glowed_of_[i] == y) return glowed_[i].data();
    }
    // The rows come in order: the one above goes.
    const int i = glowed_of_[0] <= glowed_of_[1] ? 0 : 1;
    glowed_of_[i] = y;
    const int last = src_w() - 1;
    const int from = x_.taps[static_cast<std::size_t>(x0)].first;
    const int to = std::min(x_.taps[static_cast<std::size_t>(x1)].first + 1, last);
    CrtLook::glow(picture.row(y), glowed_[i].data(), from, to, src_w());
    return glowed_[i].data();
}

const std::uint32_t* SharpScaler::blended_row(const Picture& picture, int y, int keep, int x0, int x1) {
    for (int i = 0; i < 2; ++i) {
        if (row_of_[i] == y) return rows_[i].data();
    }
    const int i = row_of_[0] == keep ? 1 : 0;
    row_of_[i] = y;
    const std::uint32_t* in = source_row(picture, y, x0, x1);
    std::uint32_t* out = rows_[i].data();
    const int last = src_w() - 1;
    for (int x = x0; x <= x1; ++x) {
        const Tap& t = x_.taps[static_cast<std::size_t>(x)];
        out[x] = blend(in[t.first], in[std::min(t.first + 1, last)], t.weight);
    }
    return out;
}

void SharpScaler::scale_row(const Picture& picture, const Tap& t, std::uint32_t* line, int x0, int x1) {
    if (x_.whole && t.weight >= 256) {
        const std::uint32_t* in = source_row(picture, t.first, x0, x1);
        for (int x = x0; x <= x1; ++x) line[x] = in[x_.taps[static_cast<std::size_t>(x)].first];
        return;
    }
    const int next = std::min(t.first + 1, src_h() - 1);
    const std::size_t bytes = static_cast<std::size_t>(x1 - x0 + 1) * 4;
    const std::uint32_t* a = blended_row(picture, t.first, next, x0, x1);
    if (t.weight >= 256) {
        std::memcpy(line + x0, a + x0, bytes);
        return;
    }
    const std::uint32_t* b = blended_row(picture, next, t.first, x0, x1);
    // Most of a picture is areas of one colour, where the two rows agree.
    if (std::memcmp(a + x0, b + x0, bytes) == 0) {
        std::memcpy(line + x0, a + x0, bytes);
        return;
    }
    for (int x = x0; x <= x1; ++x) line[x] = blend(a[x], b[x], t.weight);
}

Rect SharpScaler::scale(const Picture& picture, const Rect& part, std::uint32_t* out, std::size_t pitch) {
    const bool crt = look_ == Look::Crt;
    // The glow reaches a column to each side of what changed.
    const int reach = crt ? 1 : 0;
    const int px0 = std::max(part.x - reach, 0), py0 = std::max(part.y, 0);
    const int px1 = std::min(part.x + part.w + reach, src_w()) - 1, py1 = std::min(part.y + part.h, src_h()) - 1;
    if (part.w <= 0 || px0 > px1 || py0 > py1 || dst_w() <= 0 || dst_h() <= 0 || picture.width() != src_w() ||
        picture.height() != src_h()) {
        return {};
    }
    const int x0 = x_.lo[static_cast<std::size_t>(px0)], x1 = x_.hi[static_cast<std::size_t>(px1)];
    const int y0 = y_.lo[static_cast<std::size_t>(py0)], y1 = y_.hi[static_cast<std::size_t>(py1)];
    if (x0 > x1 || y0 > y1) return {};
    // The cached rows hold other columns from call to call.
    row_of_[0] = row_of_[1] = glowed_of_[0] = glowed_of_[1] = -1;
    if (crt) {
        crt_.prepare(src_h(), dst_h());
        for (auto& row : glowed_) row.resize(static_cast<std::size_t>(src_w()));
        unshaded_.resize(static_cast<std::size_t>(dst_w()));
    }
    // In the CRT look, the output row before its scanline: a lit row's own
    // line, else the row beside.
    const std::uint32_t* unshaded = nullptr;
    for (int y = y0; y <= y1; ++y) {
        const Tap& t = y_.taps[static_cast<std::size_t>(y)];
        std::uint32_t* line = out + static_cast<std::size_t>(y) * pitch;
        // A row that takes the same picture row as the one above, whole.
        const bool again = y_.whole && y > y0 && t.first == y_.taps[static_cast<std::size_t>(y - 1)].first;
        if (crt) {
            if (!again) {
                std::uint32_t* into = crt_.lit(y) ? line : unshaded_.data();
                scale_row(picture, t, into, x0, x1);
                unshaded = into;
            }
            crt_.shade(y, unshaded, line, x0, x1);
        } else if (again) {
            std::memcpy(line + x0, line - pitch + x0, static_cast<std::size_t>(x1 - x0 + 1) * 4);
        } else {
            scale_row(picture, t, line, x0, x1);
        }
    }
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

}  // namespace platform
