#include "platform/flood_fill.h"

#include <algorithm>
#include <cstring>

#include "platform/fill_lanes.h"
#include "platform/flood_walk.h"

namespace platform {

using fill_walk::Job;
using fill_walk::Span;
using fill_walk::SpanRoom;

namespace {

fill_walk::WalkFunction walk_for(FillLanes lanes) {
    switch (lanes) {
#if VORKY_FILL_WIDE_LANES
        case FillLanes::avx2: return &fill_walk::walk_avx2;
        case FillLanes::avx512: return &fill_walk::walk_avx512;
#endif
        default: return &fill_walk::walk_with<fill_walk::BaseLanes>;
    }
}

constexpr std::uint64_t BYTES_01 = 0x0101010101010101ull;

// The eight pixels a pattern row paints, pixel 0 (the row's bit 7) in the
// lowest byte.
std::uint64_t row_bytes(std::uint8_t bits, std::uint8_t colour) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        if (bits & (0x80 >> i)) v |= std::uint64_t{0xFF} << (8 * i);
    return v & (BYTES_01 * colour);
}

}  // namespace

const std::vector<FillLanes>& FloodFill::lanes_here() {
    static const std::vector<FillLanes> lanes = [] {
        std::vector<FillLanes> here{FillLanes::base};
#if VORKY_FILL_WIDE_LANES
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx2")) here.push_back(FillLanes::avx2);
        if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")) here.push_back(FillLanes::avx512);
#endif
        return here;
    }();
    return lanes;
}

FloodFill::FloodFill()
    // Deep enough for the tracks; a deeper fill grows it.
    : spans_(1024),
      marks_(static_cast<std::size_t>(fill_walk::WORDS) * fill_walk::H),
      marks_fill_(fill_walk::H, 0),
      walk_(walk_for(lanes_here().back())) {}

void FloodFill::use(FillLanes lanes) { walk_ = walk_for(lanes); }

FloodFill::FloodFill(FloodFill&&) noexcept = default;
FloodFill& FloodFill::operator=(FloodFill&&) noexcept = default;
FloodFill::~FloodFill() = default;

SpanRoom FloodFill::grow(void* self) {
    auto& spans = static_cast<FloodFill*>(self)->spans_;
    spans.resize(2 * spans.size());
    return {spans.data(), spans.size()};
}

void FloodFill::fill(std::uint8_t* pixels, int x, int y, std::uint8_t border,
                     const std::array<std::uint8_t, 8>& pattern, std::uint8_t colour) {
    if (pixels[static_cast<std::size_t>(y) * fill_walk::W + static_cast<std::size_t>(x)] == border) return;
    // Painting that leaves every pixel in the border's colour needs no
    // marks: what is painted is border from then on.
    bool marks = false;
    for (std::size_t r = 0; r < pattern.size(); ++r) {
        const std::uint64_t row = row_bytes(pattern[r], colour);
        marks |= row != BYTES_01 * border;
        for (std::size_t k = 0; k < 8; ++k) std::memcpy(paint_.data() + 64 * r + 8 * k, &row, 8);
    }
    if (marks && ++fill_ == 0) {
        // The marks' fill numbers wrapped: none may look like this fill's.
        std::fill(marks_fill_.begin(), marks_fill_.end(), 0);
        fill_ = 1;
    }
    const Job job{pixels,
                  border,
                  paint_.data(),
                  marks_.data(),
                  marks_fill_.data(),
                  fill_,
                  {spans_.data(), spans_.size()},
                  &FloodFill::grow,
                  this};
    walk_(job, x, y, marks);
}

}  // namespace platform
