/*
 * Multiplies samples in place by a gain stepped once per sample, so changes ramp.
 */
#include "platform/shared/volume.h"

namespace platform {

VolumeGain::VolumeGain(int sample_rate, int volume) : gain_(sample_rate, static_cast<float>(volume) / MAX_VOLUME) {}

void VolumeGain::apply(float* samples, int n) {
    for (int i = 0; i < n; ++i) samples[i] *= gain_.next();
}

}  // namespace platform
