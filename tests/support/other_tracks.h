#pragma once
// Ten tracks that are not the game's own, drawn the way the game draws its
// stages (green outlines and fills, the track in the background colour) but
// of other shapes and sizes, some too narrow to circle on, one with the
// count's bar on the track; and a stage
// driven on one of them by the game's own drive loop with the autopilot at
// the mouse.

#include <array>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

#include "autopilot/autopilot_host.h"
#include "game/vorky.h"
#include "grafiikka/grafiikka.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/script.h"
#include "platform/pc.h"

namespace vorky_test {

struct OtherTrack {
    const char* name;
    std::uint16_t colour;  // the track: 6 brown or 8 dark grey
    double x, y, heading;  // where the car starts, and which way it points
    bool last_stage;       // driven with the last stage's pixel test
};

inline constexpr std::array<OtherTrack, 10> OTHER_TRACKS{{
    {"wide_ring", 6, 450, 240, 90, false},
    {"ring_85", 8, 512, 240, 90, false},
    {"narrow_ring_40", 6, 535, 240, 270, false},
    {"ellipse", 6, 320, 410, 0, false},
    {"narrow_ellipse_60", 8, 320, 390, 180, true},
    {"screen_rectangle_64", 6, 32, 240, 95, false},
    {"rectangle_60", 8, 120, 240, 90, true},
    {"big_triangle", 6, 320, 414, 0, false},
    {"small_triangle", 8, 320, 400, 0, false},
    {"two_discs", 6, 200, 328, 0, false},
}};

// Draws track i in graphics mode already entered and puts the turtle at its
// start.
inline void draw_other_track(int i, platform::Surface& s, grafiikka::Grafiikka& g) {
    const OtherTrack& t = OTHER_TRACKS[static_cast<std::size_t>(i)];
    constexpr std::uint16_t GREEN = 2;
    auto ring = [&](auto outer, auto inner, int cx, int cy) {
        s.SETCOLOR(GREEN);
        s.SETBKCOLOR(t.colour);
        outer();
        inner();
        g._MAALAA(0, 0, GREEN, GREEN);
        g._MAALAA(static_cast<std::int16_t>(cx), static_cast<std::int16_t>(cy), GREEN, GREEN);
    };
    auto circle = [&](int r) { return [&s, r] { s.CIRCLE(320, 240, static_cast<std::uint16_t>(r)); }; };
    auto ellipse = [&](int a, int b) {
        return
            [&s, a, b] { s.ELLIPSE(320, 240, 0, 360, static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b)); };
    };
    auto rectangle = [&](int x1, int y1, int x2, int y2) {
        return [&s, x1, y1, x2, y2] { s.RECTANGLE(x1, y1, x2, y2); };
    };
    // An upright triangle with a horizontal base, drawn by the turtle.
    auto triangle = [&](double x, double y, double side) {
        return [&g, x, y, side] {
            g.KYNAALAS();
            g.PAIKKAAN(x, y);
            g.SUUNTAAN(0);
            for (int k = 0; k < 3; ++k) {
                g.ETEEN(side);
                g.VASEMMALLE(120);
            }
        };
    };
    switch (i) {
        case 0: ring(circle(200), circle(60), 320, 240); break;
        case 1: ring(circle(235), circle(150), 320, 240); break;
        case 2: ring(circle(235), circle(195), 320, 240); break;
        case 3: ring(ellipse(300, 220), ellipse(200, 120), 320, 240); break;
        case 4: ring(ellipse(250, 180), ellipse(190, 120), 320, 240); break;
        case 5:
            // Along the screen's edges, the car heading for the corner where
            // the count is drawn on the track.
            ring(rectangle(0, 0, 639, 479), rectangle(64, 64, 575, 415), 320, 240);
            break;
        case 6: ring(rectangle(90, 60, 550, 420), rectangle(150, 120, 490, 360), 320, 240); break;
        case 7: ring(triangle(60, 460, 520), triangle(220, 368, 200), 320, 300); break;
        case 8: ring(triangle(120, 440, 400), triangle(260, 359, 120), 320, 320); break;
        case 9:
            // Two overlapping discs with a hole in each, their outlines in the
            // track's colour.
            s.SETCOLOR(t.colour);
            s.CIRCLE(200, 240, 130);
            s.CIRCLE(430, 240, 150);
            s.CIRCLE(200, 240, 45);
            s.CIRCLE(430, 240, 50);
            g._MAALAA(0, 0, GREEN, t.colour);
            g._MAALAA(200, 240, GREEN, t.colour);
            g._MAALAA(430, 240, GREEN, t.colour);
            s.SETBKCOLOR(t.colour);
            break;
    }
    g.PAIKKAAN(t.x, t.y);
    g.SUUNTAAN(t.heading);
}

// One stage on track i with the autopilot from the given processor pause:
// the points.
inline int drive_other_track(int i, std::int16_t processor = 300, autopilot::DriverOptions driver = {}) {
    std::ostringstream transcript;
    platform::headless::HeadlessHost host(platform::headless::parse_script("keys \\e\n"), transcript);
    autopilot::AutopilotHost autopilot(host, {.hand_over = false, .driver = driver});
    platform::Pc pc(autopilot);
    grafiikka::Grafiikka g(pc);
    game::Vorky v(pc, g);
    v.PROSESSORI = processor;
    g.GRAFIIKKATILAAN();
    draw_other_track(i, pc.surface, g);
    if (OTHER_TRACKS[static_cast<std::size_t>(i)].last_stage) v.PELI5();
    else v.PELI(OTHER_TRACKS[static_cast<std::size_t>(i)].colour);
    return v.LASKURI;
}

}  // namespace vorky_test
