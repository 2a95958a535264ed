// The drawing the drive loop does every frame (the fills beside their floor
// are in fill_bench.cpp).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "platform/surface.h"
#include "tests/support/surface.h"

namespace {

using platform::Surface;

using vorky_test::entered_surface;

// One frame of the drive loop on the first stage's ring: the car drawn and
// erased, the count's bar and its four digits.
void BM_CarFrame(benchmark::State& state) {
    auto s = entered_surface();
    s->SETCOLOR(2);
    s->SETBKCOLOR(6);
    s->CIRCLE(300, 225, 225);
    s->CIRCLE(300, 225, 100);
    s->SETFILLSTYLE(platform::SOLIDFILL, 2);
    s->FLOODFILL(0, 0, 2);
    s->FLOODFILL(300, 225, 2);
    const int x = 200, y = 400;
    for (auto _ : state) {
        s->SETCOLOR(1);
        s->CIRCLE(x, y, 7);
        s->SETFILLSTYLE(platform::SOLIDFILL, 1);
        s->FLOODFILL(x, y, 1);
        s->SETCOLOR(6);
        s->CIRCLE(x, y, 7);
        s->SETFILLSTYLE(platform::SOLIDFILL, 6);
        s->FLOODFILL(x, y, 6);
        s->SETCOLOR(4);
        s->SETFILLSTYLE(platform::SOLIDFILL, 2);
        s->BAR(0, 0, 200, 7);
        s->OUTTEXTXY(0, 0, "1234");
        benchmark::DoNotOptimize(s->pixels().data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CarFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
