#pragma once
// The look of the shown picture: plain, or as a CRT monitor showed it, with
// dark scanlines between the lit ones and a slight glow. Like the colour
// sets it is only what is shown: the sharp scaler (sharp_scale.h) gives it
// to the window's and the page's pixels and to the window's screenshots;
// the picture, the surface the game reads and the headless host's PNG
// files never have it.
//
// The glow is in the picture's own pixels: each lights a quarter of the
// way towards its brighter neighbours in the row. The scanlines are in the
// output's rows: the bottom third of each picture row (of each two rows,
// when the output has fewer than two rows for one) is dark, a dark row the
// less so the brighter it is, as a bright line's light spreads.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

enum class Look { Plain, Crt };

struct LookName {
    Look look;
    std::string_view name;
};
constexpr std::array<LookName, 2> LOOK_NAMES{{{Look::Plain, "plain"}, {Look::Crt, "crt"}}};

class CrtLook {
public:
    // The scanlines for pictures of src_h rows shown in dst_h output rows.
    void prepare(int src_h, int dst_h);
    int dst_h() const { return static_cast<int>(shade_of_row_.size()); }

    // The glow: columns x0 to x1 of a picture row `in` of `width` pixels,
    // into the same columns of `out`.
    static void glow(const std::uint32_t* in, std::uint32_t* out, int x0, int x1, int width);
    // Whether output row y is lit all through, and so left as it is.
    bool lit(int y) const { return shade_of_row_[static_cast<std::size_t>(y)] == 0; }
    // The scanline of output row y: columns x0 to x1 of `in` into `out`.
    void shade(int y, const std::uint32_t* in, std::uint32_t* out, int x0, int x1) const;

    // How dark a whole scanline row is, of 256, for a channel at 0 and at
    // 255 (the brighter the channel the lighter the row).
    static constexpr int GAP_DARK = 128;
    static constexpr int GAP_BRIGHT = 204;
    // The shades a row may take between lit and a whole scanline.
    static constexpr int SHADES = 16;

private:
    // For each output row its shade, 0 lit to SHADES all scanline; and for
    // each shade what a channel's value becomes.
    std::vector<std::uint8_t> shade_of_row_;
    std::array<std::array<std::uint8_t, 256>, SHADES + 1> channel_{};
    int src_h_ = -1;
};

}  // namespace platform
