// The browser's tone: changes played back a constant lag behind, at their
// own sample, so a tone keeps its length however the audio callbacks fall.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/web/timed_tone.h"

using platform::Micros;
using platform::web::TimedTone;

namespace {

constexpr int RATE = 48000;
constexpr int BLOCK = 1024;

// Renders from t=0 until `until`, one block at a time, each callback coming
// `jitter(i)` microseconds off its ideal moment; `after_first` runs once the
// first block is rendered (the audio has started). Returns the samples: the
// one at index k is the moment k / RATE seconds after -LAG_US.
template <typename Jitter, typename AfterFirst>
std::vector<float> play(TimedTone& tone, Micros until, Jitter jitter, AfterFirst after_first) {
    std::vector<float> out;
    for (int i = 0; static_cast<Micros>(out.size()) * 1000000 / RATE < until; ++i) {
        const Micros ideal = static_cast<Micros>(i) * BLOCK * 1000000 / RATE;
        out.resize(out.size() + BLOCK);
        tone.render(out.data() + out.size() - BLOCK, BLOCK, RATE, ideal + (i == 0 ? 0 : jitter(i)));
        if (i == 0) after_first();
    }
    return out;
}

// The first and last sample that sound, or -1.
std::pair<long, long> sounding(const std::vector<float>& samples) {
    long first = -1, last = -1;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::fabs(samples[i]) > 0.05f) {
            if (first < 0) first = static_cast<long>(i);
            last = static_cast<long>(i);
        }
    }
    return {first, last};
}

struct JitterCase {
    const char* name;
    Micros amplitude;  // callbacks come up to this early or late
};

class Jittered : public testing::TestWithParam<JitterCase> {};

TEST_P(Jittered, ATenthOfASecondLastsATenthOfASecond) {
    TimedTone tone;
    const Micros amplitude = GetParam().amplitude;
    std::uint32_t seed = 12345;
    auto jitter = [&](int) -> Micros {
        if (amplitude == 0) return 0;
        seed = seed * 1664525u + 1013904223u;
        return static_cast<Micros>(seed % static_cast<std::uint32_t>(2 * amplitude + 1)) - amplitude;
    };
    std::vector<float> samples = play(tone, 600000, jitter, [&] {
        tone.change(200000, 1000);
        tone.change(300000, 0);
    });
    auto [first, last] = sounding(samples);
    ASSERT_GE(first, 0) << "no tone";
    // 100 ms is 4800 samples; the ramps take a few at each end.
    EXPECT_NEAR(last - first, 4800, 200);
    // Heard the lag after it was asked for.
    EXPECT_NEAR(first, (200000 + TimedTone::LAG_US) * RATE / 1000000, 200);
}

INSTANTIATE_TEST_SUITE_P(Table, Jittered,
                         testing::Values(JitterCase{"OnTime", 0}, JitterCase{"AFrameEitherWay", 16000},
                                         JitterCase{"ThirtyMsEitherWay", 30000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TimedTone, BeforeTheAudioStartsTheLatestChangeIsWhatPlays) {
    for (unsigned last : {0u, 880u}) {
        TimedTone tone;
        tone.change(0, 440);
        tone.change(1000, 880 - last);
        tone.change(2000, last);
        std::vector<float> out(4800);
        tone.render(out.data(), static_cast<int>(out.size()), RATE, 5000000);
        EXPECT_EQ(sounding(out).first >= 0, last != 0) << "last change " << last << " Hz";
    }
}

TEST(TimedTone, AFullQueueKeepsTheLastChange) {
    TimedTone tone;
    std::vector<float> out(BLOCK);
    tone.render(out.data(), BLOCK, RATE, 0);
    // A hidden tab: changes pile up with no callback; the last is silence.
    for (int i = 0; i < 3000; ++i) tone.change(1000 + i, i % 2 == 0 ? 500u : 0u);
    tone.change(10000, 0);
    std::vector<float> later(RATE);
    tone.render(later.data(), RATE, RATE, 5000000);  // a second later, much later than the lag
    auto [first, last] = sounding(later);
    EXPECT_LT(last, RATE / 100) << "the tone went on after its end";
}

}  // namespace
