#pragma once
// The outline checker: a closed shape as drawn, beside its ideal curve, so a
// test can tell which pixels a fill must reach and which it must not.

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "platform/surface.h"
#include "tests/support/surface.h"

namespace vorky_test {

using platform::Surface;

// An outline case knows its ideal curve: which side of it a point lies on,
// and points along it close enough to find every pixel within 1.5 of it.
// Pixels farther than that inside must be filled and pixels farther outside
// must not; pixels in the band between may be either, or the outline.
struct Outline {
    std::string name;
    std::function<void(Surface&)> draw;
    std::function<double(double, double)> side;  // < 0 inside, > 0 outside
    std::vector<std::pair<double, double>> curve;
    std::vector<std::pair<int, int>> on_outline;  // pixels the outline must hit
    int seed_x, seed_y;
    // One fill from (outer_x, outer_y) reaches all of the outside; else the
    // screen's edges cut the outside in pieces.
    bool outside_connected = true;
    int outer_x = 0, outer_y = H - 1;
};

enum class Where { Inside, Outside, Edge };

inline std::vector<Where> classify(const Outline& o) {
    std::vector<Where> where(W * H);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) where[y * W + x] = o.side(x, y) < 0 ? Where::Inside : Where::Outside;
    }
    for (const auto& [cx, cy] : o.curve) {
        for (int y = int(std::floor(cy - 1.5)); y <= int(std::ceil(cy + 1.5)); ++y) {
            for (int x = int(std::floor(cx - 1.5)); x <= int(std::ceil(cx + 1.5)); ++x) {
                if (x >= 0 && x < W && y >= 0 && y < H && std::hypot(x - cx, y - cy) <= 1.5) {
                    where[y * W + x] = Where::Edge;
                }
            }
        }
    }
    return where;
}

inline std::vector<std::pair<double, double>> ellipse_curve(int cx, int cy, int a, int b) {
    std::vector<std::pair<double, double>> curve;
    const int n = 70 * std::max(a, b) + 8;  // steps under 0.1 pixel
    for (int i = 0; i < n; ++i) {
        const double t = 2 * std::numbers::pi * i / n;
        curve.emplace_back(cx + a * std::cos(t), cy - b * std::sin(t));
    }
    return curve;
}

inline Outline ellipse(int cx, int cy, int a, int b) {
    const bool round = a == b;
    return {(round ? "circle_r" + std::to_string(a) : "ellipse_" + std::to_string(a) + "x" + std::to_string(b)) +
                "_at_" + std::to_string(cx) + "_" + std::to_string(cy),
            [=](Surface& s) {
                if (round) {
                    s.CIRCLE(cx, cy, static_cast<std::uint16_t>(a));
                } else {
                    s.ELLIPSE(cx, cy, 0, 360, static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b));
                }
            },
            [=](double x, double y) {
                const double u = (x - cx) / a, v = (y - cy) / b;
                return u * u + v * v - 1;
            },
            ellipse_curve(cx, cy, a, b),
            {{cx + a, cy}, {cx - a, cy}, {cx, cy + b}, {cx, cy - b}},
            cx,
            cy};
}

inline Outline circle(int cx, int cy, int r) { return ellipse(cx, cy, r, r); }

// A convex polygon, drawn with RECTANGLE when it has four corners given as
// two, or else with MOVETO and LINETOs round its corners.
inline Outline polygon(std::string name, std::vector<std::pair<int, int>> corners, std::function<void(Surface&)> draw) {
    std::vector<std::pair<double, double>> curve;
    double area = 0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const auto [ax, ay] = corners[i];
        const auto [bx, by] = corners[(i + 1) % corners.size()];
        area += double(ax) * by - double(bx) * ay;
        const int n = int(10 * std::hypot(bx - ax, by - ay)) + 1;
        for (int k = 0; k <= n; ++k) curve.emplace_back(ax + (bx - ax) * double(k) / n, ay + (by - ay) * double(k) / n);
    }
    auto side = [=](double x, double y) {
        double worst = -1;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const auto [ax, ay] = corners[i];
            const auto [bx, by] = corners[(i + 1) % corners.size()];
            const double cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax);
            worst = std::max(worst, area > 0 ? -cross : cross);
        }
        return worst;
    };
    double sx = 0, sy = 0;
    for (const auto& [x, y] : corners) sx += x, sy += y;
    return {name, draw, side, curve, corners, int(sx / corners.size()), int(sy / corners.size())};
}

inline Outline rectangle(int x1, int y1, int x2, int y2) {
    Outline o = polygon("rectangle_" + std::to_string(x1) + "_" + std::to_string(y1) + "_" + std::to_string(x2) + "_" +
                            std::to_string(y2),
                        {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}, [=](Surface& s) { s.RECTANGLE(x1, y1, x2, y2); });
    o.seed_x = std::clamp(o.seed_x, 1, W - 2);
    o.seed_y = std::clamp(o.seed_y, 1, H - 2);
    return o;
}

inline Outline triangle(std::string name, std::array<int, 6> p) {
    return polygon(name, {{p[0], p[1]}, {p[2], p[3]}, {p[4], p[5]}}, [=](Surface& s) {
        s.MOVETO(p[0], p[1]);
        s.LINETO(p[2], p[3]);
        s.LINETO(p[4], p[5]);
        s.LINETO(p[0], p[1]);
    });
}

inline Outline cut_by_edges(Outline o) {
    o.outside_connected = false;
    return o;
}

inline Outline outer_seed(Outline o, int x, int y) {
    o.outer_x = x;
    o.outer_y = y;
    return o;
}

}  // namespace vorky_test
