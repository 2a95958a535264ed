// What the autopilot costs: the game's own stages driven by the game's own
// code on the headless host, the time spent in the autopilot measured frame
// by frame. Most of its thinking happens while the car is shown, inside the
// pause; what the mouse read itself costs is added to the frame. One
// iteration is one whole stage; the counters give, in microseconds, the
// median, the 99th percentile and the worst of the mouse read ("read_") and
// of the look during the pause ("pause_").

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <vector>

#include "autopilot/autopilot_host.h"
#include "game/vorky.h"
#include "grafiikka/grafiikka.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/script.h"

namespace {

using Clock = std::chrono::steady_clock;

// Stands in front of the autopilot and times its calls in graphics mode;
// the headless host behind it only keeps the frame and counts the reads.
class Timing : public platform::HostWrapper {
public:
    using HostWrapper::HostWrapper;
    void show(const platform::Frame& frame, platform::ShowReason reason) override {
        auto start = Clock::now();
        inner().show(frame, reason);
        if (frame.graphics != nullptr) pause_ += Clock::now() - start;
    }
    platform::MouseState mouse_read() override {
        auto start = Clock::now();
        platform::MouseState m = inner().mouse_read();
        auto us = [](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); };
        reads.push_back(us(Clock::now() - start));
        pauses.push_back(us(pause_));
        pause_ = {};
        return m;
    }
    // Microseconds of each frame's mouse read and of its pause's look.
    std::vector<double> reads, pauses;

private:
    Clock::duration pause_{};
};

void BM_AutopilotStage(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    const std::uint16_t colour = (k == 2 || k == 5) ? 8 : 6;
    std::ostringstream transcript;
    platform::headless::HeadlessHost host(platform::headless::parse_script(""), transcript);
    autopilot::AutopilotHost autopilot(host, {.hand_over = false, .driver = {}});
    Timing timing(autopilot);
    platform::Pc pc(timing);
    grafiikka::Grafiikka g(pc);
    game::Vorky v(pc, g);
    std::vector<double> reads, pauses;
    int points = 0;
    for (auto _ : state) {
        timing.reads.clear();
        timing.pauses.clear();
        g.GRAFIIKKATILAAN();
        v.draw_stage(k);
        g.KYNAYLOS();
        v.VIIVE = 300;
        v.LASKURI = 0;
        while (v.VIIVE != 0) {
            if (k == 5) v.drive_frame5();
            else v.drive_frame(colour);
        }
        points = v.LASKURI;
        double total = 0;
        for (std::size_t i = 0; i < timing.reads.size(); ++i) total += timing.reads[i] + timing.pauses[i];
        state.SetIterationTime(total / 1e6);
        reads.insert(reads.end(), timing.reads.begin(), timing.reads.end());
        pauses.insert(pauses.end(), timing.pauses.begin(), timing.pauses.end());
    }
    auto figures = [&](std::vector<double>& all, const std::string& name) {
        std::sort(all.begin(), all.end());
        auto at = [&](double q) {
            return all.empty() ? 0.0 : all[static_cast<std::size_t>(q * static_cast<double>(all.size() - 1))];
        };
        state.counters[name + "median_us"] = at(0.5);
        state.counters[name + "p99_us"] = at(0.99);
        state.counters[name + "max_us"] = at(1.0);
    };
    figures(reads, "read_");
    figures(pauses, "pause_");
    state.counters["points"] = points;
}
BENCHMARK(BM_AutopilotStage)->DenseRange(1, 5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
