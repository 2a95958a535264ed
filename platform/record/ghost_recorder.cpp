/*
 * Notes the car's position at each pause, in a path for the stage the follower reports. Throwing
 * Done ends the play, on a repeated stage or a full path.
 */
#include "platform/record/ghost_recorder.h"

#include "platform/surface.h"

namespace platform::record {

void GhostRecorder::show(const Frame& frame, ShowReason reason) {
    if (follower_.observe(frame, reason)) {
        auto& slot = paths_[static_cast<std::size_t>(follower_.stage() - 1)];
        if (slot) throw Done{};  // the next game
        slot.emplace();
        current_ = &*slot;
    }
    if (follower_.stage() == 0) {
        current_ = nullptr;
        return;
    }
    // Waits for a key and other showings add no point.
    if (current_ == nullptr || reason != ShowReason::Delay) return;
    if (current_->points.size() >= MAX_POINTS) throw Done{};
    current_->points.push_back(
        {static_cast<std::int16_t>(frame.graphics->GETX()), static_cast<std::int16_t>(frame.graphics->GETY())});
}

}  // namespace platform::record
