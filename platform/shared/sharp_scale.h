#pragma once
// Scales a picture sharply onto a rectangle of 32-bit output pixels: each
// output pixel takes the picture's pixel under it, and one that falls
// across the edge between two picture pixels is their blend, weighted by
// how much of it lies on each. That is the picture repeated to the largest
// whole multiple that fits and blended linearly the rest of the way: at a
// whole multiple it is plain repetition, otherwise every edge is one output
// pixel wide and nothing is blurred. A rectangle smaller than the picture
// gets each output pixel blended from the two nearest picture pixels.
// In the CRT look (crt_look.h) the picture's rows glow before they are
// scaled and the output's rows take their scanlines after.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/shared/crt_look.h"
#include "platform/shared/picture.h"

namespace platform {

class SharpScaler {
public:
    // For pictures of the given size onto an output rectangle of the given
    // size; does nothing when prepared for these already.
    void prepare(int src_w, int src_h, int dst_w, int dst_h);
    int src_w() const { return static_cast<int>(x_.lo.size()); }
    int src_h() const { return static_cast<int>(y_.lo.size()); }
    int dst_w() const { return static_cast<int>(x_.taps.size()); }
    int dst_h() const { return static_cast<int>(y_.taps.size()); }
    // Plain (the default) or the CRT look, from the next scale on.
    void set_look(Look look) { look_ = look; }
    Look look() const { return look_; }

    // Writes the output pixels that show the given region of the picture:
    // `out` is the output rectangle's top-left pixel, `pitch` the distance
    // between its rows in pixels. Returns the output pixels written,
    // relative to the rectangle's top-left (in the CRT look a column more
    // each side, which the glow reaches).
    Rect scale(const Picture& picture, const Rect& part, std::uint32_t* out, std::size_t pitch);

private:
    // One output pixel along an axis: `weight` (of 256) from picture pixel
    // `first`, the rest from the one after it.
    struct Tap {
        int first = 0;
        int weight = 256;
    };
    struct Axis {
        std::vector<Tap> taps;
        std::vector<int> lo, hi;  // for each picture pixel, the output pixels it reaches
        bool whole = true;        // every output pixel takes one picture pixel
        void prepare(int src, int dst);
    };
    // Picture row y blended across output columns x0 to x1, kept beside
    // the row `keep` if that is held already.
    const std::uint32_t* blended_row(const Picture& picture, int y, int keep, int x0, int x1);
    // Output row `tap` of columns x0 to x1 into `line`.
    void scale_row(const Picture& picture, const Tap& tap, std::uint32_t* line, int x0, int x1);
    // Picture row y as it is scaled: the picture's own, or in the CRT look
    // its glow, over the columns that output columns x0 to x1 take.
    const std::uint32_t* source_row(const Picture& picture, int y, int x0, int x1);

    Axis x_, y_;
    Look look_ = Look::Plain;
    CrtLook crt_;
    // In the CRT look: picture rows glowing, and an output row before its
    // scanline.
    std::vector<std::uint32_t> glowed_[2];
    int glowed_of_[2] = {-1, -1};
    std::vector<std::uint32_t> unshaded_;
    // Picture rows blended across, for the output columns being written.
    std::vector<std::uint32_t> rows_[2];
    int row_of_[2] = {-1, -1};
};

}  // namespace platform
