#pragma once
// The flood fill behind Surface::FLOODFILL, with the work space it keeps
// between fills: the 4-connected region of a pixel without a pixel of the
// border colour, painted with an 8x8 pattern fixed to the screen.

#include <array>
#include <cstdint>
#include <vector>

namespace platform {

namespace fill_walk {
struct Job;
struct Span;
struct SpanRoom;
}  // namespace fill_walk

// The ways the fill looks at 64 pixels at a time: the one every machine
// has, and the wider ones of the machines that have them.
enum class FillLanes { base, avx2, avx512 };

class FloodFill {
public:
    // The lanes this machine can use, the widest last; a fill uses the
    // widest unless told otherwise.
    static const std::vector<FillLanes>& lanes_here();

    FloodFill();
    FloodFill(FloodFill&&) noexcept;
    FloodFill& operator=(FloodFill&&) noexcept;
    ~FloodFill();

    // Paints the region of (x, y), on the surface, in pixels (a screen of
    // colour indices): each of its pixels becomes colour where the pattern's
    // bit for it is set (row y & 7, bit 7 - (x & 7)) and 0 where it is not.
    void fill(std::uint8_t* pixels, int x, int y, std::uint8_t border, const std::array<std::uint8_t, 8>& pattern,
              std::uint8_t colour);
    // Fills with these lanes from now on (for the tests, which try each).
    void use(FillLanes lanes);

private:
    static fill_walk::SpanRoom grow(void* self);

    std::vector<fill_walk::Span> spans_;
    std::vector<std::uint64_t> marks_;
    std::vector<std::uint32_t> marks_fill_;
    std::uint32_t fill_ = 0;
    void (*walk_)(const fill_walk::Job& job, int x, int y, bool marks);
    // What each of the pattern's eight rows paints, 64 pixels' worth a row.
    std::array<std::uint8_t, 8 * 64> paint_{};
};

}  // namespace platform
