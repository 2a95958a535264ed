// One frame of the drive loop with the game's own code on the headless host:
// the car drawn and erased, the mouse read, the step, the pixel test, the
// count's bar and its digits. The car circles on the first stage's ring for
// as long as the benchmark runs; the pause is down to its last unit, which
// the virtual clock passes at once.

#include <benchmark/benchmark.h>

#include <sstream>

#include "game/vorky.h"
#include "grafiikka/grafiikka.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/script.h"

namespace {

template <bool LAST_STAGE>
void BM_DriveFrame(benchmark::State& state) {
    std::ostringstream transcript;
    platform::headless::HeadlessHost host(platform::headless::parse_script("mouse 1 0 0 x4000000000\n"), transcript);
    platform::Pc pc(host);
    grafiikka::Grafiikka g(pc);
    game::Vorky v(pc, g);
    g.GRAFIIKKATILAAN();
    v.draw_stage(1);
    g.KYNAYLOS();
    v.VIIVE = 1;
    v.LASKURI = 1000;  // four digits on the bar
    for (auto _ : state) {
        if constexpr (LAST_STAGE) v.drive_frame5();
        else v.drive_frame(6);
        benchmark::DoNotOptimize(pc.surface.pixels().data());
        benchmark::ClobberMemory();
    }
    if (v.VIIVE == 0) state.SkipWithError("the car left the track");
}
BENCHMARK(BM_DriveFrame<false>)->Name("BM_DriveFrame")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DriveFrame<true>)->Name("BM_DriveFrameLastStage")->Unit(benchmark::kMicrosecond);

}  // namespace
