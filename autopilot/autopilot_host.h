#pragma once
// A host in front of another whose mouse is the driver: in a stage every
// mouse read is answered with the buttons the driver chooses from the
// picture on the screen, the position passed through. Keys, time, sound and
// the screen are the host's behind. A real button pressed during a stage
// hands the mouse back to the player until the stage ends.

#include "autopilot/driver.h"
#include "platform/host_wrapper.h"

namespace autopilot {

struct Options {
    // Whether the inner host's buttons take the stage over; off where they
    // come from a file written for another game.
    bool hand_over = true;
    DriverOptions driver;
};

class AutopilotHost : public platform::HostWrapper {
public:
    AutopilotHost(Host& inner, Options options = {});

    void show(const platform::Frame& frame, platform::ShowReason reason) override;
    // The driver is a mouse, whether or not the host behind has one.
    bool mouse_reset() override {
        inner().mouse_reset();
        return true;
    }
    platform::MouseState mouse_read() override;

    // Whether the player has taken this stage over.
    bool player_driving() const { return player_; }
    const Driver& driver() const { return driver_; }

private:
    Options options_;
    Driver driver_;
    const platform::Surface* graphics_ = nullptr;  // the surface while graphics mode is on
    unsigned entry_ = 0;                           // the surface's entry into graphics mode last seen
    bool player_ = false;
};

}  // namespace autopilot
