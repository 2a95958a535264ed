#pragma once
// The flood fill behind Surface::FLOODFILL, with the work space it keeps
// between fills: the 4-connected region of a pixel without a pixel of the
// border colour, painted with an 8x8 pattern fixed to the screen.

#include <array>
#include <cstdint>
#include <vector>

namespace platform {

namespace fill_walk {
struct Span;
struct SpanRoom;
}  // namespace fill_walk

class FloodFill {
public:
    FloodFill();
    FloodFill(FloodFill&&) noexcept;
    FloodFill& operator=(FloodFill&&) noexcept;
    ~FloodFill();

    // Paints the region of (x, y), on the surface, in pixels (a screen of
    // colour indices): each of its pixels becomes colour where the pattern's
    // bit for it is set (row y & 7, bit 7 - (x & 7)) and 0 where it is not.
    void fill(std::uint8_t* pixels, int x, int y, std::uint8_t border, const std::array<std::uint8_t, 8>& pattern,
              std::uint8_t colour);

private:
    static fill_walk::SpanRoom grow(void* self);

    std::vector<fill_walk::Span> spans_;
    std::vector<std::uint64_t> marks_;
    std::vector<std::uint32_t> marks_fill_;
    std::uint32_t fill_ = 0;
    // What each of the pattern's rows paints, 64 pixels' worth.
    std::array<std::array<std::uint8_t, 64>, 8> paint_{};
};

}  // namespace platform
