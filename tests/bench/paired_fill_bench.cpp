// Each fill beside its floor in one run: the fill and a memset of as many
// bytes as it paints, in turn, round after round, with each set of lanes
// the machine has (BM_PairedFill/CASE/LANES). The ratio is taken round by
// round, as this machine's speed drifts from second to second; the
// counters give the medians of the fill, the floor (in microseconds a
// time) and the ratio, with the 25th and 75th percentiles of each.
// scripts/measure-fill.sh runs these on one core.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/flood_fill.h"
#include "tests/bench/fill_cases.h"

namespace {

using namespace vorky_bench;
using Clock = std::chrono::steady_clock;
using platform::FillLanes;
using platform::FloodFill;
using vorky_test::lanes_name;
using vorky_test::STANDARD_FILLS;

struct Fill {
    int x, y;
    std::uint8_t border, colour;
    std::uint16_t pattern;
};

// A case: the picture it starts from, its fills, whether each round starts
// from the picture again (or paints over the last), how many times the
// fills are done in a timed block, and the bytes a time paints.
struct Case {
    std::string name;
    Pixels picture;
    std::vector<Fill> fills;
    bool afresh;
    int batch;
    std::size_t bytes;
};

// The cases' names, known before anything else is (the benchmarks are named
// as the program starts); the cases are made when first run.
const std::vector<std::string> NAMES = {"screen_solid", "screen_hatch", "car_marked", "track_1",
                                        "track_2",      "track_3",      "track_4",    "track_5"};

std::vector<Case> make_cases() {
    std::vector<Case> all;
    const Pixels empty{};
    all.push_back({"screen_solid", empty, {{320, 240, 15, 2, platform::SOLIDFILL}}, false, 4, W * H});
    all.push_back({"screen_hatch", empty, {{320, 240, 15, 2, platform::HATCHFILL}}, false, 4, W * H});
    auto car = vorky_test::entered_surface();
    car->SETCOLOR(1);
    car->CIRCLE(CAR_X, CAR_Y, game::CAR_RADIUS);
    all.push_back({"car_marked",
                   car->pixels(),
                   {{CAR_X, CAR_Y, 1, 2, platform::SOLIDFILL}, {CAR_X, CAR_Y, 1, 3, platform::SOLIDFILL}},
                   false,
                   64,
                   2 * bytes_of(car_disc_runs())});
    for (int stage = 1; stage <= game::STAGES; ++stage) {
        Track track(stage);
        Case c{"track_" + std::to_string(stage), track.pc.surface.pixels(), {}, true, 1, 0};
        for (const TrackFill& f : track.fills())
            c.fills.push_back({f.x, f.y, static_cast<std::uint8_t>(f.border), static_cast<std::uint8_t>(f.fill),
                               platform::SOLIDFILL});
        c.bytes = bytes_of(track.filled_runs());
        all.push_back(std::move(c));
    }
    return all;
}

// The median of the values, and their 25th and 75th percentiles (_p25,
// _p75), as counters named name...
void spread(benchmark::State& state, const std::string& name, std::vector<double> v) {
    std::sort(v.begin(), v.end());
    auto at = [&](double q) {
        return v.empty() ? 0.0 : v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
    };
    state.counters[name] = at(0.5);
    state.counters[name + "_p25"] = at(0.25);
    state.counters[name + "_p75"] = at(0.75);
}

double us_since(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

const Case& case_named(const std::string& name) {
    static const std::vector<Case> all = make_cases();
    return *std::find_if(all.begin(), all.end(), [&](const Case& c) { return c.name == name; });
}

void paired(benchmark::State& state, const std::string& name, FillLanes lanes) {
    const Case& c = case_named(name);
    FloodFill flood;
    flood.use(lanes);
    alignas(64) static Pixels work;
    alignas(64) static Pixels floor;
    work = c.picture;
    std::uint8_t floor_colour = 0;
    std::vector<double> fills, floors, ratios;
    for (auto _ : state) {
        if (c.afresh) work = c.picture;
        const auto start = Clock::now();
        for (int b = 0; b < c.batch; ++b)
            for (const Fill& f : c.fills)
                flood.fill(work.data(), f.x, f.y, f.border, STANDARD_FILLS[f.pattern], f.colour);
        benchmark::ClobberMemory();
        const double fill = us_since(start) / c.batch;
        const auto floor_start = Clock::now();
        for (int b = 0; b < c.batch; ++b) {
            std::memset(floor.data(), ++floor_colour, c.bytes);
            benchmark::ClobberMemory();
        }
        const double floor_us = us_since(floor_start) / c.batch;
        state.SetIterationTime(fill * c.batch / 1e6);
        fills.push_back(fill);
        floors.push_back(floor_us);
        ratios.push_back(fill / floor_us);
    }
    spread(state, "fill_us", fills);
    spread(state, "floor_us", floors);
    spread(state, "ratio", ratios);
    state.counters["bytes"] = static_cast<double>(c.bytes);
}

const bool registered = [] {
    for (const std::string& name : NAMES)
        for (const FillLanes lanes : FloodFill::lanes_here())
            benchmark::RegisterBenchmark(("BM_PairedFill/" + name + "/" + lanes_name(lanes)).c_str(),
                                         [name, lanes](benchmark::State& state) { paired(state, name, lanes); })
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
