#include "platform/shared/tone.h"

#include <cmath>
#include <numbers>

namespace platform {
namespace {

// The correction that takes the step out of a naive square wave's edge
// (polynomial band-limited step): t is the phase since the edge, dt the
// phase per sample.
double blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// The small speaker's softness: a gentle one-pole low-pass.
constexpr double SMOOTH_HZ = 6000.0;
constexpr float TINY = 1e-6f;

}  // namespace

ToneSynth::ToneSynth(int sample_rate)
    : rate_(sample_rate),
      level_(sample_rate, 0.0f),
      smooth_coeff_(static_cast<float>(1.0 - std::exp(-2.0 * std::numbers::pi * SMOOTH_HZ / sample_rate))) {}

void ToneSynth::set(unsigned hz) {
    // Tones at or above half the sample rate cannot be played; they are
    // silence, as they would be out of hearing anyway.
    if (hz == 0 || 2.0 * hz >= rate_) {
        level_.set_target(0.0f);
        return;
    }
    if (level_.level() == 0.0f) phase_ = 0.0;  // a new tone starts on its rising edge
    step_ = static_cast<double>(hz) / rate_;
    level_.set_target(1.0f);
}

void ToneSynth::render(float* out, int n) {
    for (int i = 0; i < n; ++i) {
        const float level = level_.next();
        float wave = 0.0f;
        if (level > 0.0f) {
            double v = phase_ < 0.5 ? 1.0 : -1.0;
            v += blep(phase_, step_);
            double falling = phase_ + 0.5;
            if (falling >= 1.0) falling -= 1.0;
            v -= blep(falling, step_);
            wave = static_cast<float>(v) * level * AMPLITUDE;
            phase_ += step_;
            if (phase_ >= 1.0) phase_ -= 1.0;
        }
        smooth_ += smooth_coeff_ * (wave - smooth_);
        if (level == 0.0f && std::fabs(smooth_) < TINY) smooth_ = 0.0f;
        out[i] = smooth_;
    }
}

}  // namespace platform
