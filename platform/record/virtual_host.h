#pragma once
// A host with nothing behind it: time is a virtual clock that a wait moves
// on at once, nothing is shown or heard, and no key or button comes. A
// recording played in front of it (ReplayHost) runs a whole game in
// milliseconds: what verifying a kept run needs, in the page too.

#include "platform/host.h"

namespace platform::record {

class VirtualHost : public Host {
public:
    void show(const Frame&, ShowReason) override {}
    KeyEvent next_key() override { return {KeyEvent::Kind::EndOfInput, 0}; }
    void reading_keys(KeyUse) override {}
    Interrupt poll_interrupt() override { return Interrupt::None; }
    bool mouse_reset() override { return true; }
    MouseState mouse_read() override { return {}; }
    Micros now() override { return clock_; }
    void wait_until(Micros when) override {
        if (when > clock_) clock_ = when;
    }
    void sound(unsigned) override {}
    void nosound() override {}
    bool graphics_available() override { return true; }

private:
    Micros clock_ = 0;
};

}  // namespace platform::record
