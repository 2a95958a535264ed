// The surface's lines, circles and ellipses.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/surface.h"

namespace platform {
namespace {

constexpr int W = SCREEN_WIDTH;
constexpr int H = SCREEN_HEIGHT;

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

// The points of one octant of a circle by the midpoint method, from (0, r)
// to where x meets y: the other seven are its mirror images.
template <typename Put>
void circle_octant(std::int64_t r, Put&& put) {
    std::int64_t px = 0;
    std::int64_t py = r;
    std::int64_t d = 1 - py;
    while (px <= py) {
        put(px, py);
        if (d < 0) {
            d += 2 * px + 3;
        } else {
            d += 2 * (px - py) + 5;
            --py;
        }
        ++px;
    }
}

// A line as its steps: along the major axis one pixel per step i = 0..n,
// and on the minor axis the offset i * d / n rounded to nearest (halves
// away from the start).
struct LineSteps {
    bool x_major;
    std::int64_t n, d;  // the major and the minor length
    std::int64_t major0, minor0;
    int major_step, minor_step;

    LineSteps(int x1, int y1, int x2, int y2) {
        const std::int64_t dx = std::int64_t{x2} - x1;
        const std::int64_t dy = std::int64_t{y2} - y1;
        x_major = std::abs(dx) >= std::abs(dy);
        n = x_major ? std::abs(dx) : std::abs(dy);
        d = x_major ? std::abs(dy) : std::abs(dx);
        major0 = x_major ? x1 : y1;
        minor0 = x_major ? y1 : x1;
        major_step = (x_major ? dx : dy) < 0 ? -1 : 1;
        minor_step = (x_major ? dy : dx) < 0 ? -1 : 1;
    }

    // The steps i_lo..i_hi that land on the surface (a thick line has a
    // pixel either side on the minor axis); false when none do.
    bool on_surface(bool thick, std::int64_t& i_lo, std::int64_t& i_hi) const {
        const std::int64_t major_max = (x_major ? W : H) - 1;
        const std::int64_t minor_lo = thick ? -1 : 0;
        const std::int64_t minor_hi = (x_major ? H : W) - (thick ? 0 : 1);
        // Steps whose major coordinate is on the surface.
        i_lo = std::max<std::int64_t>(major_step > 0 ? -major0 : major0 - major_max, 0);
        i_hi = std::min<std::int64_t>(major_step > 0 ? major_max - major0 : major0, n);
        if (i_lo > i_hi) return false;
        // Steps whose minor offset k lies in [k_lo, k_hi].
        const std::int64_t k_lo = minor_step > 0 ? minor_lo - minor0 : minor0 - minor_hi;
        const std::int64_t k_hi = minor_step > 0 ? minor_hi - minor0 : minor0 - minor_lo;
        if (k_hi < 0 || k_lo > d) return false;
        if (d > 0) {
            // k(i) = floor((2 i d + n) / 2n)
            if (k_lo > 0)
                i_lo = std::max<std::int64_t>(i_lo,
                                              static_cast<std::int64_t>(ceil_div(Wide{2} * n * k_lo - n, Wide{2} * d)));
            if (k_hi < d)
                i_hi = std::min<std::int64_t>(
                    i_hi, static_cast<std::int64_t>(ceil_div(Wide{2} * n * k_hi + n, Wide{2} * d) - 1));
        }
        return i_lo <= i_hi;
    }
};

// Which points of a curve an arc keeps: angles run counter-clockwise from
// east, and a range of 360 degrees or more is the whole curve. A partial
// arc keeps the points whose angle on the ellipse's parameter lies in it.
struct Arc {
    bool whole;
    int start, span;
    double xr, yr;

    Arc(int start_angle, int end_angle, std::uint16_t x_radius, std::uint16_t y_radius)
        : whole(std::int64_t{end_angle} - start_angle >= 360),
          start(((start_angle % 360) + 360) % 360),
          span(static_cast<int>(((std::int64_t{end_angle} - start_angle) % 360 + 360) % 360)),
          xr(x_radius),
          yr(y_radius) {}

    bool keeps(std::int64_t dx, std::int64_t dy) const {
        if (whole) return true;
        double deg = (xr > 0 && yr > 0) ? std::atan2(-static_cast<double>(dy) * xr, static_cast<double>(dx) * yr)
                                        : std::atan2(-static_cast<double>(dy), static_cast<double>(dx));
        deg *= 180.0 / std::numbers::pi;
        double rel = deg - start;
        rel -= 360.0 * std::floor(rel / 360.0);
        return rel <= span + 1e-9;
    }
};

}  // namespace

// ---- Lines ----------------------------------------------------------------

// A Bresenham line. Only the steps that land on the surface are walked, so a
// line from far outside costs no more than one across the screen; the step
// number keeps the line pattern in phase.
void Surface::draw_line(int x1, int y1, int x2, int y2) {
    const LineSteps line(x1, y1, x2, y2);
    const bool thick = line_.THICKNESS == THICKWIDTH;
    std::int64_t i_lo, i_hi;
    if (!line.on_surface(thick, i_lo, i_hi)) return;
    const std::int64_t n = line.n, d = line.d;
    std::int64_t k = 0;
    std::int64_t rem = 0;  // (2 i d + n) mod 2n
    if (n > 0) {
        const Wide t = Wide{2} * i_lo * d + n;
        k = static_cast<std::int64_t>(t / (Wide{2} * n));
        rem = static_cast<std::int64_t>(t % (Wide{2} * n));
    }
    const std::uint8_t c = color_;
    const bool x_major = line.x_major;
    for (std::int64_t i = i_lo; i <= i_hi; ++i) {
        if (line_bits_ & (0x8000u >> (i & 15))) {
            const std::int64_t major = line.major0 + line.major_step * i;
            const std::int64_t minor = line.minor0 + line.minor_step * k;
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

// A whole circle wholly on the surface (the car): its points written
// straight into the rows, without a check for each.
void Surface::write_circle(int x, int y, std::uint16_t r) {
    std::uint8_t* const centre = pixels_.data() + static_cast<std::size_t>(y * W + x);
    const std::uint8_t c = color_;
    circle_octant(r, [centre, c](std::int64_t px, std::int64_t py) {
        centre[px - py * W] = c;
        centre[-px - py * W] = c;
        centre[-px + py * W] = c;
        centre[px + py * W] = c;
        centre[py - px * W] = c;
        centre[-py - px * W] = c;
        centre[-py + px * W] = c;
        centre[py + px * W] = c;
    });
}

void Surface::draw_ellipse(int x, int y, int start_angle, int end_angle, std::uint16_t xr, std::uint16_t yr) {
    const std::int64_t cx = x;
    const std::int64_t cy = y;
    if (xr == yr && std::int64_t{end_angle} - start_angle >= 360 && line_.THICKNESS != THICKWIDTH &&
        on_surface(cx - xr, cy - xr) && on_surface(cx + xr, cy + xr)) {
        write_circle(x, y, xr);
        return;
    }
    const Arc arc(start_angle, end_angle, xr, yr);
    auto put = [&](std::int64_t dx, std::int64_t dy) {
        if (arc.keeps(dx, dy)) plot_curve_pixel(cx + dx, cy + dy);
    };
    auto put4 = [&](std::int64_t px, std::int64_t py) {
        put(px, -py);
        put(-px, -py);
        put(-px, py);
        put(px, py);
    };
    if (xr == yr) {
        circle_octant(xr, [&](std::int64_t px, std::int64_t py) {
            put4(px, py);
            put4(py, px);
        });
    } else if (yr == 0) {
        for (std::int64_t px = -std::int64_t{xr}; px <= xr; ++px) put(px, 0);
    } else if (std::max(xr, yr) <= 20000) {
        ellipse_quadrant<std::int64_t>(xr, yr, put4);
    } else {
        // Large radii overflow 64-bit decision values.
        ellipse_quadrant<Wide>(
            xr, yr, [&](Wide px, Wide py) { put4(static_cast<std::int64_t>(px), static_cast<std::int64_t>(py)); });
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

}  // namespace platform
