#pragma once
// The speaker as a sound card plays it: a square wave that starts and stops
// with short ramps (no clicks), band-limited and softened a little so that it
// is not harsh. Runs inside the audio callback; not thread-safe by itself.

#include "platform/shared/ramp.h"

namespace platform {

class ToneSynth {
public:
    explicit ToneSynth(int sample_rate);

    // The frequency to play from the next sample on; 0 is silence. A change
    // while sounding keeps the wave's phase, as the speaker does.
    void set(unsigned hz);
    // Writes n mono samples in -1..1.
    void render(float* out, int n);
    // True once a stopped tone has faded out completely.
    bool silent() const { return level_.level() == 0.0f && level_.target() == 0.0f && smooth_ == 0.0f; }

    static constexpr float AMPLITUDE = 0.25f;
    static constexpr float RAMP_SECONDS = Ramp::SECONDS;

private:
    int rate_;
    double phase_ = 0.0;   // 0..1 within one period
    double step_ = 0.0;    // period fraction per sample
    Ramp level_;           // envelope, 0..1
    float smooth_ = 0.0f;  // the low-pass filter's state
    float smooth_coeff_;
};

}  // namespace platform
