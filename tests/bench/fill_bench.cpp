// FLOODFILL beside its floor, a memset of as many bytes as the fill paints:
// the whole screen, the five tracks' fills, and the car's small fills.
// scripts/measure-fill.sh runs each fill and its memset in alternating pairs
// on one core.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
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

namespace {

using platform::Surface;
using vorky_test::H;
using vorky_test::W;

// The floor: a memset of n bytes of a screen-sized buffer.
void memset_floor(benchmark::State& state, std::size_t n) {
    static std::array<std::uint8_t, W * H> screen{};
    std::uint8_t c = 0;
    for (auto _ : state) {
        std::memset(screen.data(), ++c, n);
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = static_cast<double>(n);
}

// ---- The whole screen ------------------------------------------------------

// Nothing to stop the fill. Painting the region's own colour again is the
// case that needs the marks.
void BM_FillScreen(benchmark::State& state) {
    auto s = vorky_test::entered_surface();
    const auto pattern = static_cast<std::uint16_t>(state.range(0));
    for (auto _ : state) {
        s->SETFILLSTYLE(pattern, 2);
        s->FLOODFILL(320, 240, 15);
        benchmark::DoNotOptimize(s->pixels().data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FillScreen)->Arg(platform::SOLIDFILL)->Arg(platform::HATCHFILL)->Unit(benchmark::kMicrosecond);

void BM_FillScreenMemset(benchmark::State& state) { memset_floor(state, W * H); }
BENCHMARK(BM_FillScreenMemset)->Arg(platform::SOLIDFILL)->Arg(platform::HATCHFILL)->Unit(benchmark::kMicrosecond);

// ---- The tracks ------------------------------------------------------------

// The fills each track's drawing makes, in its order: seed, fill colour,
// border.
struct TrackFill {
    int x, y;
    std::uint16_t fill, border;
};
using platform::colours::BROWN;
using platform::colours::GREEN;
const std::array<std::vector<TrackFill>, game::STAGES> TRACK_FILLS = {{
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
    void fill() {
        for (const TrackFill& f : TRACK_FILLS[static_cast<std::size_t>(stage - 1)]) {
            pc.surface.SETFILLSTYLE(platform::SOLIDFILL, f.fill);
            pc.surface.FLOODFILL(f.x, f.y, f.border);
        }
    }
    // The runs of pixels the fills change, each row's from left to right.
    struct Run {
        std::size_t at, n;
    };
    std::vector<Run> filled_runs() {
        draw_outlines();
        const auto before = pc.surface.pixels();
        fill();
        const auto& after = pc.surface.pixels();
        std::vector<Run> runs;
        for (std::size_t row = 0; row < static_cast<std::size_t>(H); ++row) {
            for (std::size_t x = 0; x < static_cast<std::size_t>(W);) {
                const std::size_t i = row * W + x;
                if (before[i] == after[i]) {
                    ++x;
                    continue;
                }
                std::size_t n = 0;
                while (x + n < static_cast<std::size_t>(W) && before[i + n] != after[i + n]) ++n;
                runs.push_back({i, n});
                x += n;
            }
        }
        return runs;
    }
    std::size_t filled_bytes() {
        std::size_t n = 0;
        for (const Run& r : filled_runs()) n += r.n;
        return n;
    }
};

void BM_FillTrack(benchmark::State& state) {
    auto t = std::make_unique<Track>(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        t->draw_outlines();
        state.ResumeTiming();
        t->fill();
        benchmark::DoNotOptimize(t->pc.surface.pixels().data());
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = static_cast<double>(t->filled_bytes());
}
BENCHMARK(BM_FillTrack)->DenseRange(1, game::STAGES)->Unit(benchmark::kMicrosecond);

void BM_FillTrackMemset(benchmark::State& state) {
    memset_floor(state, std::make_unique<Track>(static_cast<int>(state.range(0)))->filled_bytes());
}
BENCHMARK(BM_FillTrackMemset)->DenseRange(1, game::STAGES)->Unit(benchmark::kMicrosecond);

// A second floor: a memset for each run the fills paint, in their places.
// What a fill costs beyond this is its looking for the runs.
void BM_FillTrackRunsMemset(benchmark::State& state) {
    static std::array<std::uint8_t, W * H> screen{};
    const auto runs = std::make_unique<Track>(static_cast<int>(state.range(0)))->filled_runs();
    std::uint8_t c = 0;
    for (auto _ : state) {
        ++c;
        for (const Track::Run& r : runs) std::memset(screen.data() + r.at, c, r.n);
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
    state.counters["runs"] = static_cast<double>(runs.size());
}
BENCHMARK(BM_FillTrackRunsMemset)->DenseRange(1, game::STAGES)->Unit(benchmark::kMicrosecond);

// ---- The car's small fills ---------------------------------------------------

constexpr int CAR_X = 200, CAR_Y = 400;

// The car's disc inside its outline, painted in turn in two colours: the
// fill that needs the marks, at the car's size.
void BM_FillCarMarked(benchmark::State& state) {
    auto s = vorky_test::entered_surface();
    s->SETCOLOR(1);
    s->CIRCLE(CAR_X, CAR_Y, game::CAR_RADIUS);
    std::uint16_t c = 3;
    for (auto _ : state) {
        s->SETFILLSTYLE(platform::SOLIDFILL, c ^= 1);
        s->FLOODFILL(CAR_X, CAR_Y, 1);
        benchmark::DoNotOptimize(s->pixels().data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FillCarMarked)->Unit(benchmark::kMicrosecond);

// As the drive loop does it: the car drawn (its outline, then filled in its
// own colour) and erased the same way in the track's colour. Two circles and
// two fills that mark themselves.
void BM_FillCarFrame(benchmark::State& state) {
    auto s = vorky_test::entered_surface();
    s->SETFILLSTYLE(platform::SOLIDFILL, BROWN);
    s->BAR(0, 0, W - 1, H - 1);
    for (auto _ : state) {
        for (const std::uint16_t c : {std::uint16_t{1}, BROWN}) {
            s->SETCOLOR(c);
            s->CIRCLE(CAR_X, CAR_Y, game::CAR_RADIUS);
            s->SETFILLSTYLE(platform::SOLIDFILL, c);
            s->FLOODFILL(CAR_X, CAR_Y, c);
        }
        benchmark::DoNotOptimize(s->pixels().data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FillCarFrame)->Unit(benchmark::kMicrosecond);

// The two circles alone, to set beside the frame above.
void BM_FillCarCircles(benchmark::State& state) {
    auto s = vorky_test::entered_surface();
    for (auto _ : state) {
        for (const std::uint16_t c : {std::uint16_t{1}, BROWN}) {
            s->SETCOLOR(c);
            s->CIRCLE(CAR_X, CAR_Y, game::CAR_RADIUS);
        }
        benchmark::DoNotOptimize(s->pixels().data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FillCarCircles)->Unit(benchmark::kMicrosecond);

// The disc's pixels inside the outline, once for the marked fill and twice
// (drawn and erased) for the frame.
std::size_t car_disc_bytes() {
    auto s = vorky_test::entered_surface();
    s->SETCOLOR(1);
    s->CIRCLE(CAR_X, CAR_Y, game::CAR_RADIUS);
    const auto before = s->pixels();
    s->SETFILLSTYLE(platform::SOLIDFILL, 3);
    s->FLOODFILL(CAR_X, CAR_Y, 1);
    std::size_t n = 0;
    for (std::size_t i = 0; i < before.size(); ++i) n += before[i] != s->pixels()[i];
    return n;
}
void BM_FillCarMarkedMemset(benchmark::State& state) { memset_floor(state, car_disc_bytes()); }
BENCHMARK(BM_FillCarMarkedMemset)->Unit(benchmark::kMicrosecond);

}  // namespace
