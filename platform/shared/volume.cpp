/*
 * Moves the gain towards its target by at most one fixed step per sample and multiplies each
 * sample by it.
 */
#include "platform/shared/volume.h"

#include "platform/shared/tone.h"

namespace platform {

VolumeGain::VolumeGain(int sample_rate, int volume)
    : gain_(static_cast<float>(volume) / MAX_VOLUME),
      target_(gain_),
      step_(1.0f / (ToneSynth::RAMP_SECONDS * static_cast<float>(sample_rate > 0 ? sample_rate : 1))) {}

void VolumeGain::apply(float* samples, int n) {
    for (int i = 0; i < n; ++i) {
        if (gain_ < target_) {
            // Landing exactly on the target keeps the gain from swinging around it.
            gain_ = gain_ + step_ >= target_ ? target_ : gain_ + step_;
        } else if (gain_ > target_) {
            gain_ = gain_ - step_ <= target_ ? target_ : gain_ - step_;
        }
        samples[i] *= gain_;
    }
}

}  // namespace platform
