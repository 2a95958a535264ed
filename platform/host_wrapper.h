#pragma once
// A host that stands in front of another and passes every call on to it.
// The recorder, the player of recordings and the autopilot are hosts of this
// kind: each overrides only the calls it changes, so the game cannot tell
// them from the host behind them.

#include "platform/host.h"

namespace platform {

class HostWrapper : public Host {
public:
    explicit HostWrapper(Host& inner) : inner_(inner) {}

    void show(const Frame& frame, ShowReason reason) override { inner_.show(frame, reason); }
    KeyEvent next_key() override { return inner_.next_key(); }
    void reading_keys(KeyUse use) override { inner_.reading_keys(use); }
    Interrupt poll_interrupt() override { return inner_.poll_interrupt(); }
    bool mouse_reset() override { return inner_.mouse_reset(); }
    MouseState mouse_read() override { return inner_.mouse_read(); }
    Micros now() override { return inner_.now(); }
    void wait_until(Micros when) override { inner_.wait_until(when); }
    void sound(unsigned hz) override { inner_.sound(hz); }
    void nosound() override { inner_.nosound(); }
    bool graphics_available() override { return inner_.graphics_available(); }
    void stage_begins(int stage) override { inner_.stage_begins(stage); }
    void stage_splits(const std::vector<std::string>& lines) override { inner_.stage_splits(lines); }

protected:
    Host& inner() { return inner_; }

private:
    Host& inner_;
};

}  // namespace platform
