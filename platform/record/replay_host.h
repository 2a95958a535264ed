#pragma once
// Plays a recording back in front of the window host: keys, mouse reads and
// the recorded Ctrl-Break or closed window come from the recording; showing,
// time and sound go to the window, so the game runs at its real pace with
// its sound. The viewer's own keys and buttons reach nothing (the window
// host still does Alt+Enter and F12 where the game waits); closing the
// window, or Ctrl-Break, ends the replay at once without saving the list.
//
// The viewer's controls (platform/shared/replay_controls.h) change the
// pace, never what the game reads: the replay keeps a clock of its own on
// the window's, which pauses, runs slower or faster, lets one frame by, or
// runs as fast as the window draws. A jump is the recording played again
// from its beginning at full speed, unseen and unheard, up to the stage it
// jumps to: the game is started anew by the one who plays the replay,
// which ReplayHost::Jump asks for.

#include <cstddef>

#include "platform/headless/script.h"
#include "platform/host_wrapper.h"
#include "platform/shared/game_clock.h"
#include "platform/shared/ghost.h"
#include "platform/shared/replay_controls.h"

namespace platform::record {

class ReplayHost : public HostWrapper {
public:
    // Thrown from a key read or a check for interrupts when the viewer
    // jumps: the game is to be played again from the start (restart(), then
    // the game anew on this host).
    struct Jump {};

    // controls: the viewer's, or none (nothing changes the pace). stages:
    // how many stages the recording's games begin, all told; there is no
    // jump past the last.
    ReplayHost(Host& window, headless::Script recording, ReplayControls* controls = nullptr, int stages = 0);

    // The recording from its beginning again, unseen up to the stage of the
    // jump that was asked for.
    void restart();
    // Whether a jump may start the game again (not while what the game
    // reads is being written where it cannot be taken back).
    void allow_jumps(bool allowed) { jumps_allowed_ = allowed; }

    void show(const Frame& frame, ShowReason reason) override;
    KeyEvent next_key() override;
    Interrupt poll_interrupt() override;
    bool mouse_reset() override { return streams_.script().mouse_present; }
    MouseState mouse_read() override;
    bool graphics_available() override {
        return streams_.script().graphics_available && HostWrapper::graphics_available();
    }
    Micros now() override;
    void wait_until(Micros when) override;
    void sound(unsigned hz) override;
    void nosound() override { sound(0); }
    void stage_begins(int stage) override;

    // For tests: whether the replay is paused, its speed (an index of
    // REPLAY_SPEEDS), and whether it plays unseen towards a jump's stage.
    bool paused() const { return paused_; }
    std::size_t speed() const { return speed_; }
    bool unseen() const { return target_ != 0; }

    // A key read holds the screen this long, so that a viewer sees what the
    // player saw; longer when the screen is new since the last key (the
    // game paused, drove or moved the cursor to another row).
    static constexpr Micros KEY_HOLD_US = 200000;
    static constexpr Micros NEW_SCREEN_HOLD_US = 1500000;
    // While paused the window is waited on this long at a time (a control
    // ends its wait sooner).
    static constexpr Micros PAUSED_WAIT_US = 50000;
    // As fast as it draws: the game runs on without pauses, and every
    // FRAME_US the window is given a pause of DRAW_US to show it.
    static constexpr Micros FRAME_US = 16667;
    static constexpr Micros DRAW_US = 4000;

private:
    // The viewer closed the window or pressed Ctrl-Break: throws ProgramExit.
    void check_viewer();
    // The controls pressed since the last look, carried out.
    void take_controls();
    void control(ReplayControl control);
    void pause(std::string note = {});
    void go_on();
    void change_speed(std::size_t speed);
    void jump(int target);
    // Seen again at the jump's stage.
    void arrive();
    // The tone the window plays: the game's, unless the replay is unseen,
    // paused, stepping or unpaced.
    void update_tone();
    void tell(const std::string& note) const;

    headless::Script recording_;
    headless::ScriptStreams streams_;
    ReplayControls* controls_;
    int stages_;
    bool jumps_allowed_ = true;

    bool new_screen_ = true;
    int key_row_ = -1;  // the cursor's row at the last key read

    // The replay's time: its own clock on the window's, plus what a jump or
    // the unpaced speed moved it on by; while unseen, a virtual clock.
    GameClock clock_;
    Micros offset_ = 0;
    Micros virtual_ = 0;
    Micros next_draw_ = 0;
    std::size_t speed_ = NORMAL_SPEED;
    bool paused_ = false;
    bool stepping_ = false;  // one frame on, then paused again

    // The stages begun in this play of the recording, the game's number of
    // the last, and the frames of the one being driven.
    int begun_ = 0;
    int stage_ = 0;
    StageFollower follower_;
    // The stage (counted as begun_ counts) the game is to be seen from
    // after a jump; 0 for none. A jump asked for waits for the next check.
    int target_ = 0;
    bool jump_asked_ = false;
    int jump_to_ = 0;
    unsigned checks_ = 0;

    unsigned hz_ = 0;        // the game's tone
    unsigned sounding_ = 0;  // the window's
};

}  // namespace platform::record
