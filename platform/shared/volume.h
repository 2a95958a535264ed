#pragma once
// The tones' volume, 0 to 100, as the player sets it: a gain on the tone's
// samples after they are made, so the tone's shape, its ramps and its timing
// stay as they are. 100 is the tone's own level; the default is quieter.

#include <string>

#include "platform/shared/ramp.h"

namespace platform {

constexpr int MAX_VOLUME = 100;
// A full-level square wave is harsh; this is its level less 8 dB.
constexpr int DEFAULT_VOLUME = 40;
constexpr int VOLUME_STEP = 10;

inline int louder(int volume) { return volume + VOLUME_STEP > MAX_VOLUME ? MAX_VOLUME : volume + VOLUME_STEP; }
inline int quieter(int volume) { return volume - VOLUME_STEP < 0 ? 0 : volume - VOLUME_STEP; }

// What the player is told: "volume 40", "sound off".
inline std::string describe_volume(int volume, bool muted) {
    return muted ? std::string("sound off") : "volume " + std::to_string(volume);
}

// The gain on the samples, changing at the tone's own ramp rate so that a
// change of the volume or the mute key never clicks. Runs in the audio
// callback; not thread-safe by itself.
class VolumeGain {
public:
    VolumeGain(int sample_rate, int volume);
    // The volume from now on, 0 when muted.
    void set(int volume) { gain_.set_target(static_cast<float>(volume) / MAX_VOLUME); }
    void apply(float* samples, int n);

private:
    Ramp gain_;
};

}  // namespace platform
