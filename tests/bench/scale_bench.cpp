// What a changed band of the stage costs to put on the screen: a band of 16
// picture rows scaled onto the window's pixels, sharply into the largest 4:3
// area of a 1920x1080 screen (1440x1080) and of a 1366x768 one (1024x768),
// and by whole numbers (1280x960); the whole band's width, and the 32
// columns that the car changes in a frame; each in the plain look (0) and in
// the CRT look (1), whose glow and scanlines are what a shown frame costs
// more with it. The floor beside them is a memset of the same output rows.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/shared/picture.h"
#include "platform/shared/picture_changes.h"
#include "platform/shared/sharp_scale.h"
#include "tests/support/surface.h"

namespace {

using platform::Picture;

// A stage's picture, and a band of it through the ring.
std::unique_ptr<Picture> stage_picture() {
    auto surface = vorky_test::entered_surface();
    surface->SETCOLOR(2);
    surface->CIRCLE(300, 225, 225);
    surface->CIRCLE(300, 225, 100);
    auto picture = std::make_unique<Picture>();
    platform::draw_graphics(*surface, *picture);
    return picture;
}

constexpr int BAND_Y = 16 * 12;

void BM_ScaleBand(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    auto picture = stage_picture();
    platform::SharpScaler scaler;
    scaler.set_look(state.range(3) != 0 ? platform::Look::Crt : platform::Look::Plain);
    scaler.prepare(640, 480, w, h);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h);
    const int part_w = static_cast<int>(state.range(2));
    const platform::Rect band{part_w == 640 ? 0 : 300, BAND_Y, part_w, platform::CHANGE_BAND_ROWS};
    for (auto _ : state) {
        benchmark::DoNotOptimize(scaler.scale(*picture, band, out.data(), static_cast<std::size_t>(w)));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ScaleBand)
    ->ArgsProduct({{1440}, {1080}, {640, 32}, {0, 1}})
    ->ArgsProduct({{1024}, {768}, {640, 32}, {0, 1}})
    ->ArgsProduct({{1280}, {960}, {640, 32}, {0, 1}})
    ->ArgsProduct({{640}, {480}, {640, 32}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// The whole picture, as when a stage's track is first shown or the window
// changes size, in either look.
void BM_ScaleWhole(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    auto picture = stage_picture();
    platform::SharpScaler scaler;
    scaler.set_look(state.range(2) != 0 ? platform::Look::Crt : platform::Look::Plain);
    scaler.prepare(640, 480, w, h);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h);
    for (auto _ : state) {
        benchmark::DoNotOptimize(scaler.scale(*picture, {0, 0, 640, 480}, out.data(), static_cast<std::size_t>(w)));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ScaleWhole)
    ->ArgsProduct({{640}, {480}, {0, 1}})
    ->ArgsProduct({{1440}, {1080}, {0, 1}})
    ->ArgsProduct({{1920}, {1440}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// The floor: the output rows of one band written with memset.
void BM_ScaleBandFloor(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h);
    const int rows = (platform::CHANGE_BAND_ROWS * h + 479) / 480;
    const std::size_t at = static_cast<std::size_t>(BAND_Y * h / 480) * w;
    for (auto _ : state) {
        std::memset(out.data() + at, 0x55, static_cast<std::size_t>(rows) * w * 4);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ScaleBandFloor)->Args({1440, 1080})->Args({1024, 768})->Args({1280, 960})->Unit(benchmark::kMicrosecond);

}  // namespace
