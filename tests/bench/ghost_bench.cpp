// The ghost's cost: following a pause and drawing the outline over the
// shown picture, once a frame (beside the picture's own drawing, which every
// frame costs anyway, as the floor), and playing a recording's first game
// to take its paths, once before the game.

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/ghost.h"
#include "platform/shared/ghost.h"
#include "platform/shared/picture.h"
#include "platform/surface.h"
#include "platform/text_screen.h"

namespace {

std::string example(const char* name) {
    std::ifstream file(std::string(VORKY_SOURCE_DIR) + "/docs/examples/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A stage in graphics mode.
struct Stage {
    platform::TextScreen text;
    platform::Surface surface;
    Stage() {
        std::int16_t driver = platform::DETECT, mode = 0;
        surface.INITGRAPH(driver, mode, "");
    }
};

platform::GhostPaths long_paths() {
    platform::GhostPath path;
    for (int i = 0; i < 30000; ++i) path.points.push_back({static_cast<std::int16_t>(100 + i % 400), 300});
    platform::GhostPaths paths;
    paths[0] = path;
    return paths;
}

// What the window adds to a frame: the ghost follows the pause and is drawn
// over the picture.
void BM_GhostFrame(benchmark::State& state) {
    platform::FixedGhostSource source(long_paths());
    platform::Ghost ghost(&source);
    ghost.stage_begins(1);
    auto stage = std::make_unique<Stage>();
    auto picture = std::make_unique<platform::Picture>();
    const platform::Frame frame{&stage->text, &stage->surface};
    platform::draw_frame(frame, false, platform::TextLook::Vga, platform::STANDARD_PALETTE, *picture);
    for (auto _ : state) {
        ghost.observe(frame, platform::ShowReason::Delay);
        ghost.draw(frame, *picture);
        benchmark::DoNotOptimize(picture->pixels().data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GhostFrame);

// The floor: the picture of the surface, which every shown frame draws.
void BM_GhostFloorPicture(benchmark::State& state) {
    auto stage = std::make_unique<Stage>();
    auto picture = std::make_unique<platform::Picture>();
    const platform::Frame frame{&stage->text, &stage->surface};
    for (auto _ : state) {
        platform::draw_frame(frame, false, platform::TextLook::Vga, platform::STANDARD_PALETTE, *picture);
        benchmark::DoNotOptimize(picture->pixels().data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GhostFloorPicture)->Unit(benchmark::kMicrosecond);

// A recording's first game played to take the paths of all its stages.
void BM_GhostPaths(benchmark::State& state, const char* name) {
    const auto script = platform::headless::parse_script(example(name));
    std::size_t points = 0;
    for (auto _ : state) {
        platform::GhostPaths paths = app::ghost_paths(script);
        points = 0;
        for (const auto& path : paths) points += path ? path->points.size() : 0;
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK_CAPTURE(BM_GhostPaths, five_stages, "five-stages.txt")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GhostPaths, window_game, "window-game.txt")->Unit(benchmark::kMillisecond);

}  // namespace
