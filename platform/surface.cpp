#include "platform/surface.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/exit.h"
#include "platform/font.h"

namespace platform {

const std::array<std::uint32_t, 16> STANDARD_PALETTE = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

namespace {

constexpr int W = SCREEN_WIDTH;
constexpr int H = SCREEN_HEIGHT;

// Rows top to bottom; in each row the leftmost pixel is the highest bit.
constexpr std::array<std::array<std::uint8_t, 8>, USERFILL> FILL_PATTERNS = {{
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // EMPTYFILL
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // SOLIDFILL
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // LINEFILL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // LTSLASHFILL
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},  // SLASHFILL
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},  // BKSLASHFILL
    {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},  // LTBKSLASHFILL
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // HATCHFILL
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // XHATCHFILL
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // INTERLEAVEFILL
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // WIDEDOTFILL
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // CLOSEDOTFILL
}};

// Bit patterns of the predefined line styles; the first pixel of a line is
// the highest bit.
constexpr std::array<std::uint16_t, USERBITLN> LINE_PATTERNS = {0xFFFF, 0xCCCC, 0xFC78, 0xF8F8};

constexpr std::array<std::uint8_t, 8> SOLID_ROWS = FILL_PATTERNS[SOLIDFILL];

// Colour arguments are taken modulo 16, as the 16-colour hardware does.
constexpr std::uint8_t colour_index(std::uint16_t c) { return static_cast<std::uint8_t>(c & 0x0F); }

// Floor and ceiling of a / b for b > 0.
using Wide = __int128;
Wide floor_div(Wide a, Wide b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
Wide ceil_div(Wide a, Wide b) { return -floor_div(-a, b); }

// The points of one quadrant of an ellipse by the midpoint method, from
// (0, b) to (a, 0), each 8-connected to the one before.
template <typename Int, typename Put>
void ellipse_quadrant(Int a, Int b, Put&& put) {
    const Int a2 = a * a;
    const Int b2 = b * b;
    Int x = 0;
    Int y = b;
    // Decision values are four times the ellipse function at the midpoint.
    Int d = 4 * b2 - 4 * a2 * b + a2;
    while (b2 * x < a2 * y) {
        put(x, y);
        if (d < 0) {
            d += 4 * b2 * (2 * x + 3);
        } else {
            d += 4 * b2 * (2 * x + 3) - 8 * a2 * (y - 1);
            --y;
        }
        ++x;
    }
    d = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
    Int x_on_axis = x;
    while (y >= 0) {
        put(x, y);
        x_on_axis = x;
        if (d > 0) {
            d += 4 * a2 * (3 - 2 * y);
        } else {
            d += 4 * b2 * (2 * x + 2) + 4 * a2 * (3 - 2 * y);
            ++x;
        }
        --y;
    }
    // A flat ellipse reaches the axis in one step of y, short of its end:
    // the rest of the tip lies on the axis row.
    for (Int t = x_on_axis + 1; t <= a; ++t) put(t, Int{0});
}

constexpr std::uint64_t BYTES_01 = 0x0101010101010101ull;
constexpr std::uint64_t BYTES_80 = 0x8080808080808080ull;

// Which of 64 pixels from px are of the border colour: bit k for px[k].
[[gnu::always_inline]] inline std::uint64_t border_bits(const std::uint8_t* px, std::uint8_t border) {
#if defined(__SSE2__)
    const __m128i b = _mm_set1_epi8(static_cast<char>(border));
    auto bits16 = [&](int k) -> std::uint64_t {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + 16 * k));
        return static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(p, b)));
    };
    return bits16(0) | bits16(1) << 16 | bits16(2) << 32 | bits16(3) << 48;
#else
    // Eight at a time: a byte's top bit set where it equals the border,
    // then the eight top bits gathered into one byte.
    const std::uint64_t borders = BYTES_01 * border;
    std::uint64_t bits = 0;
    for (int k = 0; k < 8; ++k) {
        std::uint64_t v;
        std::memcpy(&v, px + 8 * k, 8);
        v ^= borders;  // a zero byte where a border pixel is
        const std::uint64_t zero = ~(((v & ~BYTES_80) + ~BYTES_80) | v) & BYTES_80;
        bits |= ((zero >> 7) * 0x0102040810204080ull >> 56) << (8 * k);
    }
    return bits;
#endif
}

}  // namespace

Surface::Surface()
    : closed_(new std::uint64_t[static_cast<std::size_t>(FILL_WORDS) * H]),
      looked_(H, 0) {
    // Deep enough for the tracks; a deeper fill grows it.
    spans_.resize(1024);
    reset_state();
}

void Surface::require_graphics() const {
    if (!on_) throw GraphicsNotInitialized{};
}

void Surface::reset_state() {
    pixels_.fill(0);
    color_ = 15;
    bkcolor_ = 0;
    fill_ = FILLSETTINGSTYPE{SOLIDFILL, 15};
    user_pattern_ = SOLID_ROWS;
    line_ = LINESETTINGSTYPE{SOLIDLN, 0xFFFF, NORMWIDTH};
    line_bits_ = 0xFFFF;
    cp_x_ = 0;
    cp_y_ = 0;
}

// ---- Mode -----------------------------------------------------------------

void Surface::INITGRAPH(std::int16_t& driver, std::int16_t& mode, std::string_view /*path*/) {
    if (listener_ && !listener_->can_enter_graphics()) return;
    if (driver == DETECT) {
        driver = VGA;
        mode = VGAHI;
    }
    reset_state();
    on_ = true;
    ++entries_;
}

void Surface::CLOSEGRAPH() {
    if (!on_) return;
    if (listener_) listener_->leaving_graphics(*this);
    on_ = false;
    if (listener_) listener_->left_graphics();
}

// ---- Settings -------------------------------------------------------------

void Surface::SETCOLOR(std::uint16_t c) {
    require_graphics();
    color_ = colour_index(c);
}

std::uint16_t Surface::GETCOLOR() const {
    require_graphics();
    return color_;
}

void Surface::SETBKCOLOR(std::uint16_t c) {
    require_graphics();
    bkcolor_ = colour_index(c);
}

std::uint16_t Surface::GETBKCOLOR() const {
    require_graphics();
    return bkcolor_;
}

void Surface::SETFILLSTYLE(std::uint16_t pattern, std::uint16_t color) {
    require_graphics();
    // An unknown pattern is refused and leaves the settings as they were.
    // USERFILL is accepted and takes up the last user pattern again, so that
    // settings read back can always be set again.
    if (pattern > USERFILL) return;
    fill_ = FILLSETTINGSTYPE{pattern, colour_index(color)};
}

void Surface::SETFILLPATTERN(const std::array<std::uint8_t, 8>& pattern, std::uint16_t color) {
    require_graphics();
    user_pattern_ = pattern;
    fill_ = FILLSETTINGSTYPE{USERFILL, colour_index(color)};
}

void Surface::GETFILLSETTINGS(FILLSETTINGSTYPE& settings) const {
    require_graphics();
    settings = fill_;
}

void Surface::SETLINESTYLE(std::uint16_t style, std::uint16_t pattern, std::uint16_t thickness) {
    require_graphics();
    if (style > USERBITLN || (thickness != NORMWIDTH && thickness != THICKWIDTH)) return;
    line_ = LINESETTINGSTYPE{style, pattern, thickness};
    line_bits_ = style == USERBITLN ? pattern : LINE_PATTERNS[style];
}

void Surface::GETLINESETTINGS(LINESETTINGSTYPE& settings) const {
    require_graphics();
    settings = line_;
}

void Surface::GETASPECTRATIO(std::uint16_t& xasp, std::uint16_t& yasp) const {
    require_graphics();
    xasp = 10000;
    yasp = 10000;
}

std::array<std::uint32_t, 16> Surface::shown_palette(const std::array<std::uint32_t, 16>& colours) const {
    auto palette = colours;
    palette[0] = colours[bkcolor_];
    return palette;
}

// ---- Pixels ---------------------------------------------------------------

void Surface::plot(std::int64_t x, std::int64_t y, std::uint8_t c) {
    if (on_surface(x, y)) pixels_[static_cast<std::size_t>(y * W + x)] = c;
}

void Surface::PUTPIXEL(int x, int y, std::uint16_t c) {
    require_graphics();
    plot(x, y, colour_index(c));
}

std::uint16_t Surface::GETPIXEL(int x, int y) const {
    require_graphics();
    if (!on_surface(x, y)) return OFF_SURFACE_PIXEL;
    return pixels_[static_cast<std::size_t>(y) * W + static_cast<std::size_t>(x)];
}

// ---- Lines ----------------------------------------------------------------

// A Bresenham line: along the major axis one pixel per step i = 0..n, and on
// the minor axis the offset i * d / n rounded to nearest (halves away from
// the start). Only the steps that land on the surface are walked, so a line
// from far outside costs no more than one across the screen; the step number
// keeps the line pattern in phase.
void Surface::draw_line(int x1, int y1, int x2, int y2) {
    const std::int64_t dx = std::int64_t{x2} - x1;
    const std::int64_t dy = std::int64_t{y2} - y1;
    const bool x_major = std::abs(dx) >= std::abs(dy);
    const std::int64_t n = x_major ? std::abs(dx) : std::abs(dy);  // major length
    const std::int64_t d = x_major ? std::abs(dy) : std::abs(dx);  // minor length
    const std::int64_t major0 = x_major ? x1 : y1;
    const std::int64_t minor0 = x_major ? y1 : x1;
    const int major_step = (x_major ? dx : dy) < 0 ? -1 : 1;
    const int minor_step = (x_major ? dy : dx) < 0 ? -1 : 1;
    const bool thick = line_.THICKNESS == THICKWIDTH;
    // A thick line has a pixel either side on the minor axis.
    const std::int64_t major_max = (x_major ? W : H) - 1;
    const std::int64_t minor_lo = thick ? -1 : 0;
    const std::int64_t minor_hi = (x_major ? H : W) - (thick ? 0 : 1);

    // Steps whose major coordinate is on the surface.
    std::int64_t i_lo = major_step > 0 ? -major0 : major0 - major_max;
    std::int64_t i_hi = major_step > 0 ? major_max - major0 : major0;
    i_lo = std::max<std::int64_t>(i_lo, 0);
    i_hi = std::min<std::int64_t>(i_hi, n);
    if (i_lo > i_hi) return;

    // Steps whose minor offset k lies in [k_lo, k_hi].
    const std::int64_t k_lo = minor_step > 0 ? minor_lo - minor0 : minor0 - minor_hi;
    const std::int64_t k_hi = minor_step > 0 ? minor_hi - minor0 : minor0 - minor_lo;
    if (k_hi < 0 || k_lo > d) return;
    if (d > 0) {
        // k(i) = floor((2 i d + n) / 2n)
        if (k_lo > 0) {
            i_lo = std::max<std::int64_t>(
                i_lo, static_cast<std::int64_t>(ceil_div(Wide{2} * n * k_lo - n, Wide{2} * d)));
        }
        if (k_hi < d) {
            i_hi = std::min<std::int64_t>(
                i_hi, static_cast<std::int64_t>(ceil_div(Wide{2} * n * k_hi + n, Wide{2} * d) - 1));
        }
        if (i_lo > i_hi) return;
    }

    std::int64_t k = 0;
    std::int64_t rem = 0;  // (2 i d + n) mod 2n
    if (n > 0) {
        const Wide t = Wide{2} * i_lo * d + n;
        k = static_cast<std::int64_t>(t / (Wide{2} * n));
        rem = static_cast<std::int64_t>(t % (Wide{2} * n));
    }
    const std::uint8_t c = color_;
    for (std::int64_t i = i_lo; i <= i_hi; ++i) {
        if (line_bits_ & (0x8000u >> (i & 15))) {
            const std::int64_t major = major0 + major_step * i;
            const std::int64_t minor = minor0 + minor_step * k;
            const std::int64_t x = x_major ? major : minor;
            const std::int64_t y = x_major ? minor : major;
            plot(x, y, c);
            if (thick) {
                plot(x_major ? x : x - 1, x_major ? y - 1 : y, c);
                plot(x_major ? x : x + 1, x_major ? y + 1 : y, c);
            }
        }
        rem += 2 * d;
        if (rem >= 2 * n) {
            rem -= 2 * n;
            ++k;
        }
    }
}

void Surface::LINE(int x1, int y1, int x2, int y2) {
    require_graphics();
    draw_line(x1, y1, x2, y2);
}

void Surface::RECTANGLE(int x1, int y1, int x2, int y2) {
    require_graphics();
    draw_line(x1, y1, x2, y1);
    draw_line(x2, y1, x2, y2);
    draw_line(x2, y2, x1, y2);
    draw_line(x1, y2, x1, y1);
}

void Surface::MOVETO(int x, int y) {
    require_graphics();
    cp_x_ = x;
    cp_y_ = y;
}

void Surface::LINETO(int x, int y) {
    require_graphics();
    draw_line(cp_x_, cp_y_, x, y);
    cp_x_ = x;
    cp_y_ = y;
}

int Surface::GETX() const {
    require_graphics();
    return cp_x_;
}

int Surface::GETY() const {
    require_graphics();
    return cp_y_;
}

// ---- Circles and ellipses ---------------------------------------------------

void Surface::plot_curve_pixel(std::int64_t x, std::int64_t y) {
    plot(x, y, color_);
    if (line_.THICKNESS == THICKWIDTH) {
        plot(x - 1, y, color_);
        plot(x + 1, y, color_);
        plot(x, y - 1, color_);
        plot(x, y + 1, color_);
    }
}

void Surface::draw_ellipse(int x, int y, int start_angle, int end_angle, std::uint16_t xr,
                           std::uint16_t yr) {
    // Angles run counter-clockwise from east; a range of 360 degrees or more
    // is the whole curve. A partial arc keeps the points whose angle on the
    // ellipse's parameter lies within it.
    const bool whole = std::int64_t{end_angle} - start_angle >= 360;
    const int start = ((start_angle % 360) + 360) % 360;
    const int span = static_cast<int>(((std::int64_t{end_angle} - start_angle) % 360 + 360) % 360);
    const std::int64_t cx = x;
    const std::int64_t cy = y;
    auto put = [&](std::int64_t dx, std::int64_t dy) {
        if (!whole) {
            const double a = xr;
            const double b = yr;
            double deg = (xr > 0 && yr > 0) ? std::atan2(-static_cast<double>(dy) * a, static_cast<double>(dx) * b)
                                            : std::atan2(-static_cast<double>(dy), static_cast<double>(dx));
            deg *= 180.0 / std::numbers::pi;
            double rel = deg - start;
            rel -= 360.0 * std::floor(rel / 360.0);
            if (rel > span + 1e-9) return;
        }
        plot_curve_pixel(cx + dx, cy + dy);
    };
    auto put4 = [&](std::int64_t px, std::int64_t py) {
        put(px, -py);
        put(-px, -py);
        put(-px, py);
        put(px, py);
    };

    if (xr == yr && whole && line_.THICKNESS != THICKWIDTH && on_surface(cx - xr, cy - xr) &&
        on_surface(cx + xr, cy + xr)) {
        // The same circle wholly on the surface (the car): its points
        // written straight into the rows, without a check for each.
        std::uint8_t* const centre = pixels_.data() + static_cast<std::size_t>(cy * W + cx);
        const std::uint8_t c = color_;
        std::int64_t px = 0;
        std::int64_t py = xr;
        std::int64_t d = 1 - py;
        while (px <= py) {
            centre[px - py * W] = c;
            centre[-px - py * W] = c;
            centre[-px + py * W] = c;
            centre[px + py * W] = c;
            centre[py - px * W] = c;
            centre[-py - px * W] = c;
            centre[-py + px * W] = c;
            centre[py + px * W] = c;
            if (d < 0) {
                d += 2 * px + 3;
            } else {
                d += 2 * (px - py) + 5;
                --py;
            }
            ++px;
        }
    } else if (xr == yr) {
        // Midpoint circle, eight points per step.
        std::int64_t px = 0;
        std::int64_t py = xr;
        std::int64_t d = 1 - py;
        while (px <= py) {
            put4(px, py);
            put4(py, px);
            if (d < 0) {
                d += 2 * px + 3;
            } else {
                d += 2 * (px - py) + 5;
                --py;
            }
            ++px;
        }
    } else if (yr == 0) {
        for (std::int64_t px = -std::int64_t{xr}; px <= xr; ++px) put(px, 0);
    } else if (std::max(xr, yr) <= 20000) {
        ellipse_quadrant<std::int64_t>(xr, yr, put4);
    } else {
        // Large radii overflow 64-bit decision values.
        ellipse_quadrant<Wide>(xr, yr, [&](Wide px, Wide py) {
            put4(static_cast<std::int64_t>(px), static_cast<std::int64_t>(py));
        });
    }
}

void Surface::CIRCLE(int x, int y, std::uint16_t r) {
    require_graphics();
    // The radius down is r * xasp / yasp, which for square pixels is r.
    draw_ellipse(x, y, 0, 360, r, r);
}

void Surface::ELLIPSE(int x, int y, int start_angle, int end_angle, std::uint16_t xr, std::uint16_t yr) {
    require_graphics();
    draw_ellipse(x, y, start_angle, end_angle, xr, yr);
}

// ---- Fills ----------------------------------------------------------------

const std::array<std::uint8_t, 8>& Surface::fill_pattern_bits() const {
    return fill_.PATTERN == USERFILL ? user_pattern_ : FILL_PATTERNS[fill_.PATTERN];
}

void Surface::fill_span(int x1, int x2, int y) {
    // The pattern is fixed to the screen: row y & 7, bit x & 7. A set bit
    // paints the fill colour, a clear one index 0.
    const std::uint8_t bits = fill_pattern_bits()[y & 7];
    const std::uint8_t fc = static_cast<std::uint8_t>(fill_.COLOR);
    std::uint8_t* row = pixels_.data() + static_cast<std::size_t>(y) * W;
    const std::size_t n = static_cast<std::size_t>(x2 - x1 + 1);
    if (bits == 0x00 || bits == 0xFF) {
        std::memset(row + x1, bits ? fc : 0, n);
        return;
    }
    std::array<std::uint8_t, 8> cells{};
    for (int i = 0; i < 8; ++i) cells[i] = (bits & (0x80 >> i)) ? fc : 0;
    int x = x1;
    for (; x <= x2 && (x & 7) != 0; ++x) row[x] = cells[x & 7];
    for (; x + 7 <= x2; x += 8) std::memcpy(row + x, cells.data(), 8);
    for (; x <= x2; ++x) row[x] = cells[x & 7];
}

void Surface::BAR(int x1, int y1, int x2, int y2) {
    require_graphics();
    const int left = std::max(std::min(x1, x2), 0);
    const int right = std::min(std::max(x1, x2), W - 1);
    const int top = std::max(std::min(y1, y2), 0);
    const int bottom = std::min(std::max(y1, y2), H - 1);
    if (left > right || top > bottom) return;
    for (int y = top; y <= bottom; ++y) fill_span(left, right, y);
}

// A scanline seed fill (Heckbert's). The region is the 4-connected pixels
// that are not of the border colour. The fill keeps its own picture of
// where it may not go, the border and what it has painted, one bit a pixel:
// a pattern, or a fill in the region's own colour, paints pixels that still
// look like the region. Each pixel is read once at most, 64 at a time, and
// the runs are found in those bits.
void Surface::FLOODFILL(int x, int y, std::uint16_t border) {
    require_graphics();
    if (!on_surface(x, y)) return;
    const std::uint8_t b = colour_index(border);
    if (pixels_[static_cast<std::size_t>(y) * W + static_cast<std::size_t>(x)] == b) return;

    int top = y, bottom = y;
    // The stack is kept in locals: every pixel written could otherwise be
    // the vector's own end, read again after each write.
    Span* stack = spans_.data();
    std::size_t depth = 0;
    auto push = [&](int row, int x1, int x2, int dy) {
        const int next = row + dy;
        if (next < 0 || next >= H) return;
        if (depth == spans_.size()) {
            spans_.resize(2 * spans_.size());
            stack = spans_.data();
        }
        stack[depth++] = Span{static_cast<std::int16_t>(x1), static_cast<std::int16_t>(x2),
                              static_cast<std::int16_t>(row), static_cast<std::int16_t>(dy)};
    };
    push(y, x, x, 1);
    push(y + 1, x, x, -1);  // the seed's own row, looked at first

    std::uint8_t* const pixels = pixels_.data();
    // A solid fill's runs are painted here; a patterned one's by fill_span.
    const std::array<std::uint8_t, 8>& pattern = fill_pattern_bits();
    const bool solid = std::all_of(pattern.begin(), pattern.end(), [&](std::uint8_t r) { return r == pattern[0]; }) &&
                       (pattern[0] == 0x00 || pattern[0] == 0xFF);
    const std::uint8_t solid_colour = pattern[0] ? static_cast<std::uint8_t>(fill_.COLOR) : 0;
    const std::uint64_t solid_bytes = BYTES_01 * solid_colour;
    std::uint64_t* const closed_rows = closed_.get();
    std::uint16_t* const looked_rows = looked_.data();
    constexpr std::uint64_t ALL = ~std::uint64_t{0};
    while (depth > 0) {
        const Span s = stack[--depth];
        const int dy = s.dy;
        const int row = s.y + dy;
        const int x1 = s.x1;
        const int x2 = s.x2;
        top = std::min(top, row);
        bottom = std::max(bottom, row);
        const std::uint8_t* px = pixels + static_cast<std::size_t>(row) * W;
        std::uint64_t* closed = closed_rows + static_cast<std::size_t>(row) * FILL_WORDS;
        std::uint16_t& looked = looked_rows[row];
        // The pixels of word w still to paint.
        auto open = [&](int w) -> std::uint64_t {
            if (!((looked >> w) & 1)) {
                closed[w] = border_bits(px + 64 * w, b);
                looked = static_cast<std::uint16_t>(looked | (1u << w));
            }
            return ~closed[w];
        };
        // The first pixel from i on that is not to paint (W at the row's end).
        auto run_end = [&](int i) {
            int w = i >> 6;
            std::uint64_t stop = ~open(w) & (ALL << (i & 63));
            while (stop == 0) {
                if (++w == FILL_WORDS) return W;
                stop = ~open(w);
            }
            return (w << 6) + std::countr_zero(stop);
        };
        // The first pixel of the run that reaches i from the left.
        auto run_start = [&](int i) {
            int w = i >> 6;
            std::uint64_t stop = ~open(w) & ((std::uint64_t{2} << (i & 63)) - 1);
            while (stop == 0) {
                if (w-- == 0) return 0;
                stop = ~open(w);
            }
            return (w << 6) + 64 - std::countl_zero(stop);
        };
        // The first pixel from i on still to paint; past limit if none is
        // up to limit.
        auto next_open = [&](int i, int limit) {
            if (i > limit) return i;
            int w = i >> 6;
            std::uint64_t go = open(w) & (ALL << (i & 63));
            while (go == 0) {
                if (++w << 6 > limit) return limit + 1;
                go = open(w);
            }
            return (w << 6) + std::countr_zero(go);
        };
        auto paint = [&](int l, int r) {
            const int wl = l >> 6;
            const int wr = r >> 6;
            const std::uint64_t head = ALL << (l & 63);
            const std::uint64_t tail = (std::uint64_t{2} << (r & 63)) - 1;
            if (wl == wr) {
                closed[wl] |= head & tail;
            } else {
                closed[wl] |= head;
                for (int w = wl + 1; w < wr; ++w) closed[w] = ALL;
                closed[wr] |= tail;
            }
            std::uint8_t* const first = pixels + static_cast<std::size_t>(row) * W + l;
            const int n = r - l + 1;
            if (!solid) {
                fill_span(l, r, row);
            } else if (n >= 64) {
                std::memset(first, solid_colour, static_cast<std::size_t>(n));
            } else if (n >= 8) {
                // A short run (the car's) eight bytes at a time, the last
                // eight overlapping: no call.
                std::uint8_t* const last = first + n - 8;
                for (std::uint8_t* p = first; p < last; p += 8) std::memcpy(p, &solid_bytes, 8);
                std::memcpy(last, &solid_bytes, 8);
            } else {
                for (int k = 0; k < n; ++k) first[k] = solid_colour;
            }
        };

        // The run through x1 may reach left of the parent span; then its
        // part beyond the parent is looked at on the other side too.
        int l;
        if ((open(x1 >> 6) >> (x1 & 63)) & 1) {
            l = run_start(x1);
            if (l < x1) push(row, l, x1 - 1, -dy);
        } else {
            l = next_open(x1 + 1, x2);
            if (l > x2) continue;
        }
        for (;;) {
            const int i = run_end(l);
            paint(l, i - 1);
            push(row, l, i - 1, dy);
            if (i > x2 + 1) push(row, x2 + 1, i - 1, -dy);
            l = next_open(i + 1, x2);
            if (l > x2) break;
        }
    }
    std::fill(looked_rows + top, looked_rows + bottom + 1, std::uint16_t{0});
}

// ---- Text -----------------------------------------------------------------

namespace {

// For each row of a glyph's bits, the bytes of the eight pixels it sets (the
// leftmost pixel, bit 7, in the lowest byte, as it lies in memory).
constexpr std::array<std::uint64_t, 256> glyph_row_masks() {
    std::array<std::uint64_t, 256> masks{};
    for (int bits = 0; bits < 256; ++bits)
        for (int c = 0; c < 8; ++c)
            if (bits & (0x80 >> c)) masks[static_cast<std::size_t>(bits)] |= 0xFFull << (8 * c);
    return masks;
}
constexpr std::array<std::uint64_t, 256> GLYPH_ROW_MASKS = glyph_row_masks();
static_assert(std::endian::native == std::endian::little, "the masks are laid out for a little-endian machine");

}  // namespace

void Surface::OUTTEXTXY(int x, int y, std::string_view text) {
    require_graphics();
    const auto& glyphs = font::vga8();
    std::int64_t gx = x;
    for (const char ch : text) {
        if (gx >= W) break;
        if (gx >= 0 && gx + 7 < W && y >= 0 && y + 7 < H) {
            // Wholly on the surface: row by row, without clipping each pixel.
            const auto& glyph = glyphs[static_cast<std::uint8_t>(ch)];
            std::uint8_t* row = pixels_.data() + static_cast<std::size_t>(y) * W + static_cast<std::size_t>(gx);
            const std::uint64_t colour = BYTES_01 * color_;
            for (int r = 0; r < 8; ++r, row += W) {
                const std::uint64_t mask = GLYPH_ROW_MASKS[glyph[r]];
                std::uint64_t pixels;
                std::memcpy(&pixels, row, 8);
                pixels = (pixels & ~mask) | (colour & mask);
                std::memcpy(row, &pixels, 8);
            }
        } else if (gx + 7 >= 0 && std::int64_t{y} + 7 >= 0 && y < H) {
            const auto& glyph = glyphs[static_cast<std::uint8_t>(ch)];
            for (int r = 0; r < 8; ++r) {
                const std::uint8_t bits = glyph[r];
                if (bits == 0) continue;
                for (int c = 0; c < 8; ++c) {
                    if (bits & (0x80 >> c)) plot(gx + c, std::int64_t{y} + r, color_);
                }
            }
        }
        gx += 8;
    }
}

}  // namespace platform
