#pragma once
// The speaker for an audio callback that runs when the browser lets it: each
// change of the tone is kept with the moment it came, and the callback plays
// them back a constant lag behind, at their own sample, so that tones keep
// their lengths however the callbacks fall. Knows no Emscripten, so it is
// tested natively.

#include <cstddef>
#include <deque>
#include <optional>

#include "platform/host.h"
#include "platform/shared/tone.h"

namespace platform::web {

class TimedTone {
public:
    // Far enough behind that every change of a block is known when the
    // block is rendered, whatever the callbacks' jitter.
    static constexpr Micros LAG_US = 40000;
    // Changes not yet played, at most; beyond it the oldest are played at once.
    static constexpr std::size_t QUEUE_MAX = 1024;

    // The tone from the given moment on (0 is silence).
    void change(Micros at, unsigned hz);
    // The next n samples at the given rate; now is the host's clock.
    void render(float* out, int n, int rate, Micros now);

private:
    struct Change {
        Micros at;
        unsigned hz;
    };
    std::deque<Change> changes_;
    unsigned hz_ = 0;  // the tone before any rendering
    std::optional<ToneSynth> synth_;
    int rate_ = 0;
    // The moment of the first sample rendered since the last resync, and how
    // many samples have been rendered since.
    Micros cursor_base_ = 0;
    long long samples_ = 0;
};

}  // namespace platform::web
