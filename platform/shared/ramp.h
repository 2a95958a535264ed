#pragma once
// A level that moves toward its target by a fixed step a sample, so that a
// sound starts, stops and changes its volume without a click: the tone's
// envelope and the volume's gain. Runs in the audio callback.

namespace platform {

class Ramp {
public:
    // The time a ramp takes from 0 to 1.
    static constexpr float SECONDS = 0.003f;

    Ramp(int sample_rate, float level)
        : level_(level),
          target_(level),
          step_(1.0f / (SECONDS * static_cast<float>(sample_rate > 0 ? sample_rate : 1))) {}

    void set_target(float target) { target_ = target; }
    float target() const { return target_; }
    float level() const { return level_; }

    // The level at the next sample.
    float next() {
        if (level_ < target_) {
            level_ = level_ + step_ >= target_ ? target_ : level_ + step_;
        } else if (level_ > target_) {
            level_ = level_ - step_ <= target_ ? target_ : level_ - step_;
        }
        return level_;
    }

private:
    float level_;
    float target_;
    float step_;
};

}  // namespace platform
