// The speaker on the sound card: the tone's frequency, its soft edges, a
// change of frequency that keeps the wave going, and the band limit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/shared/tone.h"

using platform::ToneSynth;

namespace {

constexpr int RATE = 48000;

std::vector<float> render(ToneSynth& synth, int n) {
    std::vector<float> out(static_cast<std::size_t>(n));
    synth.render(out.data(), n);
    return out;
}

int sign_changes(const std::vector<float>& s, std::size_t from, std::size_t to) {
    int changes = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        if ((s[i - 1] < 0) != (s[i] < 0)) ++changes;
    }
    return changes;
}

float peak(const std::vector<float>& s, std::size_t from, std::size_t to) {
    float p = 0;
    for (std::size_t i = from; i < to; ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

// The magnitude of one frequency in the samples (Goertzel), relative to
// the samples' length.
double magnitude(const std::vector<float>& s, double hz) {
    const double w = 2 * std::numbers::pi * hz / RATE;
    double re = 0, im = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        re += s[i] * std::cos(w * static_cast<double>(i));
        im += s[i] * std::sin(w * static_cast<double>(i));
    }
    return std::hypot(re, im) / static_cast<double>(s.size());
}

TEST(Tone, IsSilentUntilASoundAndPlaysItsFrequency) {
    for (unsigned hz : {262u, 392u, 523u, 1000u}) {
        ToneSynth synth(RATE);
        EXPECT_TRUE(synth.silent());
        auto quiet = render(synth, 1000);
        EXPECT_EQ(peak(quiet, 0, quiet.size()), 0.0f);
        synth.set(hz);
        auto s = render(synth, RATE);  // one second
        // Two crossings of zero a period.
        EXPECT_NEAR(sign_changes(s, 0, s.size()), 2.0 * hz, 3.0) << hz << " Hz";
        EXPECT_GT(peak(s, RATE / 2, RATE), 0.8f * ToneSynth::AMPLITUDE);
        EXPECT_LE(peak(s, 0, s.size()), 1.2f * ToneSynth::AMPLITUDE);
    }
}

TEST(Tone, StartsAndStopsWithRampsAndThenIsSilent) {
    ToneSynth synth(RATE);
    synth.set(262);
    auto s = render(synth, RATE / 2);
    const auto ramp = static_cast<std::size_t>(ToneSynth::RAMP_SECONDS * RATE);
    // The first half millisecond is well below full loudness.
    EXPECT_LT(peak(s, 0, RATE / 2000), 0.3f * ToneSynth::AMPLITUDE);
    EXPECT_GT(peak(s, ramp * 2, s.size()), 0.8f * ToneSynth::AMPLITUDE);

    synth.set(0);
    EXPECT_FALSE(synth.silent());
    auto tail = render(synth, RATE / 10);
    EXPECT_LT(peak(tail, ramp - RATE / 2000, ramp + RATE / 2000), 0.3f * ToneSynth::AMPLITUDE);
    EXPECT_LT(peak(tail, ramp + RATE / 200, tail.size()), 1e-5f);
    EXPECT_TRUE(synth.silent());
}

TEST(Tone, AChangeOfFrequencyKeepsTheWaveGoing) {
    ToneSynth synth(RATE);
    synth.set(262);
    auto a = render(synth, RATE / 4);
    synth.set(392);
    auto b = render(synth, RATE / 2);
    // Loud right across the change: no ramp down and up again.
    EXPECT_GT(peak(b, 0, RATE / 100), 0.8f * ToneSynth::AMPLITUDE);
    EXPECT_NEAR(sign_changes(b, 0, b.size()), 392.0, 3.0);
    EXPECT_GT(peak(a, a.size() - RATE / 100, a.size()), 0.8f * ToneSynth::AMPLITUDE);
}

TEST(Tone, IsBandLimited) {
    ToneSynth synth(RATE);
    synth.set(262);
    render(synth, RATE / 10);
    auto s = render(synth, RATE);
    const double fundamental = magnitude(s, 262);
    // A square wave's 45th harmonic has 1/45 of the fundamental; softened,
    // far less.
    EXPECT_LT(magnitude(s, 262 * 45) / fundamental, 0.6 / 45);
    // The low harmonics stay.
    EXPECT_GT(magnitude(s, 262 * 3) / fundamental, 0.8 / 3);
}

TEST(Tone, AboveHalfTheSampleRateIsSilence) {
    ToneSynth synth(RATE);
    synth.set(RATE / 2 + 100);
    auto s = render(synth, 1000);
    EXPECT_EQ(peak(s, 0, s.size()), 0.0f);
    EXPECT_TRUE(synth.silent());
}

}  // namespace
