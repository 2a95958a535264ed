#pragma once
// What the fill benchmarks fill: the five tracks' outlines and the fills
// their drawing makes, the car's disc, and the runs of pixels a fill
// changes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <vector>

#include "game/rules.h"
#include "grafiikka/grafiikka.h"
#include "platform/colours.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/script.h"
#include "platform/pc.h"
#include "platform/surface.h"
#include "tests/support/surface.h"

namespace vorky_bench {

using vorky_test::H;
using vorky_test::Pixels;
using vorky_test::W;

// The runs of pixels that differ between two pictures, each row's from left
// to right.
struct Run {
    std::size_t at, n;
};
inline std::vector<Run> changed_runs(const Pixels& before, const Pixels& after) {
    std::vector<Run> runs;
    for (std::size_t i = 0; i < before.size();) {
        if (before[i] == after[i]) {
            ++i;
            continue;
        }
        std::size_t n = 0;
        const std::size_t row_end = (i / W + 1) * W;
        while (i + n < row_end && before[i + n] != after[i + n]) ++n;
        runs.push_back({i, n});
        i += n;
    }
    return runs;
}
inline std::size_t bytes_of(const std::vector<Run>& runs) {
    std::size_t n = 0;
    for (const Run& r : runs) n += r.n;
    return n;
}

// The fills each track's drawing makes, in its order: seed, fill colour,
// border.
struct TrackFill {
    int x, y;
    std::uint16_t fill, border;
};
using platform::colours::BROWN;
using platform::colours::GREEN;
inline const std::array<std::vector<TrackFill>, game::STAGES> TRACK_FILLS = {{
    {{0, 0, GREEN, GREEN}, {300, 225, GREEN, GREEN}},
    {{325, 225, GREEN, GREEN}, {0, 0, GREEN, GREEN}},
    {{300, 250, GREEN, GREEN}, {50, 50, GREEN, GREEN}},
    {{0, 0, GREEN, BROWN}, {150, 225, GREEN, BROWN}, {425, 225, GREEN, BROWN}},
    {{0, 0, GREEN, GREEN}, {250, 250, GREEN, GREEN}},
}};

// A track's outlines on a surface of its own: the track drawn with an empty
// fill pattern in force, which paints the regions the background's 0 that
// they already are.
struct Track {
    std::ostringstream transcript;
    platform::headless::HeadlessHost host{platform::headless::parse_script(""), transcript};
    platform::Pc pc{host};
    grafiikka::Grafiikka g{pc};
    int stage;

    explicit Track(int stage_) : stage(stage_) { draw_outlines(); }
    void draw_outlines() {
        g.GRAFIIKKATILAAN();
        pc.surface.SETFILLSTYLE(platform::EMPTYFILL, 0);
        game::STAGE_TABLE[static_cast<std::size_t>(stage - 1)].draw(pc.surface, g);
    }
    const std::vector<TrackFill>& fills() const { return TRACK_FILLS[static_cast<std::size_t>(stage - 1)]; }
    void fill() {
        for (const TrackFill& f : fills()) {
            pc.surface.SETFILLSTYLE(platform::SOLIDFILL, f.fill);
            pc.surface.FLOODFILL(f.x, f.y, f.border);
        }
    }
    // The runs of pixels the fills change.
    std::vector<Run> filled_runs() {
        draw_outlines();
        const Pixels before = pc.surface.pixels();
        fill();
        return changed_runs(before, pc.surface.pixels());
    }
};

constexpr int CAR_X = 200, CAR_Y = 400;

// The car's disc inside its outline, as the fill paints it.
inline std::vector<Run> car_disc_runs() {
    auto s = vorky_test::entered_surface();
    s->SETCOLOR(1);
    s->CIRCLE(CAR_X, CAR_Y, game::CAR_RADIUS);
    const Pixels before = s->pixels();
    s->SETFILLSTYLE(platform::SOLIDFILL, 3);
    s->FLOODFILL(CAR_X, CAR_Y, 1);
    return changed_runs(before, s->pixels());
}

}  // namespace vorky_bench
