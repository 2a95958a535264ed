/*
 * Feeds the driver from two calls: show gives it the picture with the car during a pause,
 * mouse_read the picture at the read. Both use the surface pointer kept by show, so reads outside
 * graphics mode pass through.
 */
#include "autopilot/autopilot_host.h"

#include "platform/surface.h"

namespace autopilot {

AutopilotHost::AutopilotHost(Host& inner, Options options)
    : HostWrapper(inner), options_(options), driver_(options.driver) {}

void AutopilotHost::show(const platform::Frame& frame, platform::ShowReason reason) {
    graphics_ = frame.graphics;
    if (graphics_ != nullptr) {
        if (graphics_->entries() != entry_) {
            // A new stage: a new track, a new car, and the driver at the mouse.
            entry_ = graphics_->entries();
            driver_.begin();
            player_ = false;
        }
        // After a hand-over the driver gets no more pictures until the entry count changes.
        if (reason == platform::ShowReason::Delay && !player_) driver_.see(graphics_->pixels());
    }
    inner().show(frame, reason);
}

platform::MouseState AutopilotHost::mouse_read() {
    platform::MouseState mouse = inner().mouse_read();
    if (graphics_ == nullptr || player_) return mouse;
    if (options_.hand_over && (mouse.buttons & (LEFT_BUTTON | RIGHT_BUTTON)) != 0) {
        player_ = true;
        return mouse;
    }
    // decide counts a frame and advances the driver's reckoning, so call it once per read.
    mouse.buttons = driver_.decide(graphics_->pixels());
    return mouse;
}

}  // namespace autopilot
