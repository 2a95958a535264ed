#include "autopilot/clearance_map.h"

#include <algorithm>
#include <cstring>

namespace autopilot {
namespace {

constexpr int W = SCREEN_WIDTH;
constexpr int H = SCREEN_HEIGHT;
constexpr int FAR = 255;

// The map has a border of one pixel all round that stays 0: off the screen
// the pixel test reads green.
constexpr int MW = W + 2;

// The count and the car are drawn over the track; at the mouse read the car
// is gone, so blue and red are the count: no place to end a frame on.
bool blocked(std::uint8_t c) { return c == game::VERGE || c == game::CAR || c == game::COUNT_BELOW_PASS; }

// Whether a pixel of colour c at (x, y) blocks the way. The car's disc is
// erased in the track's colour before the pixel test: it is track, whatever
// it covers.
bool blocks(std::uint8_t c, int x, int y, std::optional<Pixel> car) {
    if (!blocked(c)) return false;
    if (c != game::CAR || !car) return true;
    const int dx = x - (*car)[0], dy = y - (*car)[1];
    return dx * dx + dy * dy > 8 * 8;
}

}  // namespace

ClearanceMap::ClearanceMap()
    : seen_(static_cast<std::size_t>(W * H)), clear_(static_cast<std::size_t>((W + 2) * (H + 2))) {}

std::uint8_t& ClearanceMap::at(int x, int y) {
    return clear_[static_cast<std::size_t>(y + 1) * MW + static_cast<std::size_t>(x + 1)];
}

void ClearanceMap::relax(int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y) {
        std::uint8_t* d = &at(x0, y);
        for (int x = x0; x <= x1; ++x, ++d) {
            if (*d == 0) continue;
            int v = std::min({int{*d}, d[-1] + ACROSS, d[-MW - 1] + DIAGONAL, d[-MW] + ACROSS, d[-MW + 1] + DIAGONAL});
            *d = static_cast<std::uint8_t>(std::min(v, FAR));
        }
    }
    for (int y = y1; y >= y0; --y) {
        std::uint8_t* d = &at(x1, y);
        for (int x = x1; x >= x0; --x, --d) {
            if (*d == 0) continue;
            int v = std::min({int{*d}, d[1] + ACROSS, d[MW + 1] + DIAGONAL, d[MW] + ACROSS, d[MW - 1] + DIAGONAL});
            *d = static_cast<std::uint8_t>(std::min(v, FAR));
        }
    }
}

void ClearanceMap::map_whole(const Picture& picture, std::optional<Pixel> car) {
    std::copy(picture.begin(), picture.end(), seen_.begin());
    std::fill(clear_.begin(), clear_.end(), std::uint8_t{0});
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            at(x, y) =
                blocks(picture[static_cast<std::size_t>(y) * W + static_cast<std::size_t>(x)], x, y, car) ? 0 : FAR;
    relax(0, 0, W - 1, H - 1);
    mapped_ = true;
}

bool ClearanceMap::update(const Picture& picture, std::optional<Pixel> car) {
    if (!mapped_) {
        map_whole(picture, car);
        return true;
    }
    // Only what became green (or the count) since the last look matters: the
    // track that the car's erasing wears into the verge is left out, which
    // costs a little room and never safety.
    int x0 = W, y0 = H, x1 = -1, y1 = -1;
    for (int y = 0; y < H; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * W;
        if (std::memcmp(seen_.data() + row, picture.data() + row, W) == 0) continue;
        constexpr int CHUNK = 32;
        for (int cx = 0; cx < W; cx += CHUNK) {
            const std::size_t chunk = row + static_cast<std::size_t>(cx);
            if (std::memcmp(seen_.data() + chunk, picture.data() + chunk, CHUNK) == 0) continue;
            for (int x = cx; x < cx + CHUNK; ++x) {
                const std::size_t i = row + static_cast<std::size_t>(x);
                if (seen_[i] == picture[i]) continue;
                seen_[i] = picture[i];
                if (blocks(picture[i], x, y, car) && at(x, y) != 0) {
                    at(x, y) = 0;
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
            }
        }
    }
    if (x1 < 0) return false;
    constexpr int REACH = FAR / ACROSS + 1;
    relax(std::max(0, x0 - REACH), std::max(0, y0 - REACH), std::min(W - 1, x1 + REACH), std::min(H - 1, y1 + REACH));
    return true;
}

int ClearanceMap::clearance(Point p) const {
    const long x = pixel_of(p.x), y = pixel_of(p.y);
    if (x < 0 || y < 0 || x >= W || y >= H) return 0;
    return clear_[static_cast<std::size_t>(y + 1) * MW + static_cast<std::size_t>(x + 1)];
}

}  // namespace autopilot
