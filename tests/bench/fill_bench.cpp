// FLOODFILL beside its floor, a memset of as many bytes as the fill paints:
// the whole screen, the five tracks' fills, and the car's small fills.
// Every benchmark here reports the same counters, the bytes its work
// writes and the runs of pixels they lie in, so that any of them can be
// run together in any format.
//
// BM_PairedFill (paired_fill_bench.cpp) runs each fill and its floor in
// turn, round after round in one run; scripts/measure-fill.sh runs it.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "tests/bench/fill_cases.h"

namespace {

using namespace vorky_bench;

void report(benchmark::State& state, std::size_t bytes, std::size_t runs) {
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["runs"] = static_cast<double>(runs);
}

// The floor: a memset of n bytes of a screen-sized buffer.
void memset_floor(benchmark::State& state, std::size_t n) {
    static Pixels screen{};
    std::uint8_t c = 0;
    for (auto _ : state) {
        std::memset(screen.data(), ++c, n);
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
    report(state, n, 1);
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
    report(state, W * H, H);
}
BENCHMARK(BM_FillScreen)->Arg(platform::SOLIDFILL)->Arg(platform::HATCHFILL)->Unit(benchmark::kMicrosecond);

void BM_FillScreenMemset(benchmark::State& state) { memset_floor(state, W * H); }
BENCHMARK(BM_FillScreenMemset)->Arg(platform::SOLIDFILL)->Arg(platform::HATCHFILL)->Unit(benchmark::kMicrosecond);

// ---- The tracks ------------------------------------------------------------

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
    const auto runs = t->filled_runs();
    report(state, bytes_of(runs), runs.size());
}
BENCHMARK(BM_FillTrack)->DenseRange(1, game::STAGES)->Unit(benchmark::kMicrosecond);

void BM_FillTrackMemset(benchmark::State& state) {
    memset_floor(state, bytes_of(std::make_unique<Track>(static_cast<int>(state.range(0)))->filled_runs()));
}
BENCHMARK(BM_FillTrackMemset)->DenseRange(1, game::STAGES)->Unit(benchmark::kMicrosecond);

// A second floor: a memset for each run the fills paint, in their places.
// What a fill costs beyond this is its looking for the runs.
void BM_FillTrackRunsMemset(benchmark::State& state) {
    static Pixels screen{};
    const auto runs = std::make_unique<Track>(static_cast<int>(state.range(0)))->filled_runs();
    std::uint8_t c = 0;
    for (auto _ : state) {
        ++c;
        for (const Run& r : runs) std::memset(screen.data() + r.at, c, r.n);
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
    report(state, bytes_of(runs), runs.size());
}
BENCHMARK(BM_FillTrackRunsMemset)->DenseRange(1, game::STAGES)->Unit(benchmark::kMicrosecond);

// ---- The car's small fills ---------------------------------------------------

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
    const auto runs = car_disc_runs();
    report(state, bytes_of(runs), runs.size());
}
BENCHMARK(BM_FillCarMarked)->Unit(benchmark::kMicrosecond);

// As the drive loop does it: the car drawn (its outline, then filled in its
// own colour) and erased the same way in the track's colour. Two circles and
// two fills that mark themselves.
void BM_FillCarFrame(benchmark::State& state) {
    auto s = vorky_test::entered_surface();
    s->SETFILLSTYLE(platform::SOLIDFILL, BROWN);
    s->BAR(0, 0, W - 1, H - 1);
    const Pixels track = s->pixels();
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
    // Drawn and erased: the whole car twice.
    s->SETCOLOR(1);
    s->CIRCLE(CAR_X, CAR_Y, game::CAR_RADIUS);
    s->SETFILLSTYLE(platform::SOLIDFILL, 1);
    s->FLOODFILL(CAR_X, CAR_Y, 1);
    const auto runs = changed_runs(track, s->pixels());
    report(state, 2 * bytes_of(runs), 2 * runs.size());
}
BENCHMARK(BM_FillCarFrame)->Unit(benchmark::kMicrosecond);

// The two circles alone, to set beside the frame above.
void BM_FillCarCircles(benchmark::State& state) {
    auto s = vorky_test::entered_surface();
    const Pixels empty = s->pixels();
    for (auto _ : state) {
        for (const std::uint16_t c : {std::uint16_t{1}, BROWN}) {
            s->SETCOLOR(c);
            s->CIRCLE(CAR_X, CAR_Y, game::CAR_RADIUS);
        }
        benchmark::DoNotOptimize(s->pixels().data());
        benchmark::ClobberMemory();
    }
    const auto runs = changed_runs(empty, s->pixels());
    report(state, 2 * bytes_of(runs), 2 * runs.size());
}
BENCHMARK(BM_FillCarCircles)->Unit(benchmark::kMicrosecond);

void BM_FillCarMarkedMemset(benchmark::State& state) { memset_floor(state, bytes_of(car_disc_runs())); }
BENCHMARK(BM_FillCarMarkedMemset)->Unit(benchmark::kMicrosecond);

}  // namespace
