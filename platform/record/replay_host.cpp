/*
 * Feeds a recording's keys, mouse reads and interrupts to the game while its frames, waits and
 * tone pass to the wrapped window. Controls are taken only in a seen wait_until; they change the
 * pace there, or leave a jump request that next_key or poll_interrupt turns into a Jump exception.
 * After it the player calls restart(), which rewinds the streams and sets target_; while that is
 * not zero, time is virtual_ and nothing is drawn or sounded, until stage_begins counts up to the
 * target and arrive() joins the two clocks.
 */
#include "platform/record/replay_host.h"

#include <algorithm>
#include <string>

#include "platform/exit.h"
#include "platform/text_screen.h"

namespace platform::record {
namespace {

// The replay's clock counts in eighths, so that every speed from 1/4x to
// 8x is a whole unit of it.
constexpr Micros PACE_UNIT = 8;

// The clock's unit for a speed: 1/4x gives 8 * 4 / 1 = 32 and 8x gives 8 * 1 / 8 = 1. A numerator
// of 0 has no ratio to divide by and takes the normal unit.
Micros unit_of(std::size_t speed) {
    const ReplaySpeed& s = REPLAY_SPEEDS[speed];
    return s.numerator == 0 ? PACE_UNIT : PACE_UNIT * s.denominator / s.numerator;
}

// Unseen, the window is looked at for the viewer's Ctrl-Break or close once
// in this many checks.
constexpr unsigned UNSEEN_CHECKS = 1024;

}  // namespace

// recording_ keeps a copy for restart(); it is declared before streams_, so it is copied before
// the argument is moved from.
ReplayHost::ReplayHost(Host& window, headless::Script recording, ReplayControls* controls, int stages)
    : HostWrapper(window),
      recording_(recording),
      streams_(std::move(recording)),
      controls_(controls),
      stages_(stages),
      clock_(PACE_UNIT) {}

void ReplayHost::check_viewer() {
    if (target_ != 0 && ++checks_ % UNSEEN_CHECKS != 0) return;
    switch (HostWrapper::poll_interrupt()) {
        case Interrupt::None: return;
        case Interrupt::Close: throw ProgramExit{0};
        case Interrupt::Break: throw ProgramExit{255};
    }
}

// The pause and the speed are left as they are, so they still hold when the game is seen again.
void ReplayHost::restart() {
    // Read before target_ changes, since now() chooses its clock by target_; game time thus never
    // runs backwards across a restart.
    virtual_ = now();
    streams_ = headless::ScriptStreams(recording_);
    new_screen_ = true;
    key_row_ = -1;
    begun_ = 0;
    stage_ = 0;
    follower_ = StageFollower{};
    jump_asked_ = false;
    target_ = jump_to_;
    hz_ = 0;
    update_tone();
    // A jump to a stage is announced by arrive() instead, once it is reached.
    if (target_ == 0) tell("from the beginning");
}

// ---------------------------------------------------------------- the game's calls

void ReplayHost::show(const Frame& frame, ShowReason reason) {
    // Unseen frames are followed too, or the frame count would be wrong on arrival.
    follower_.observe(frame, reason);
    if (reason != ShowReason::KeyWait) new_screen_ = true;
    if (reason == ShowReason::KeyWait && frame.text != nullptr) {
        if (frame.text->cursor_row() != key_row_) new_screen_ = true;
        key_row_ = frame.text->cursor_row();
    }
    if (target_ != 0) return;
    // The step ends here: the clock stops first, then the frame it waited for is drawn below.
    if (stepping_) {
        stepping_ = false;
        pause(follower_.stage() != 0 ? "frame " + std::to_string(follower_.frame() + 1) : std::string());
    }
    HostWrapper::show(frame, reason);
}

KeyEvent ReplayHost::next_key() {
    check_viewer();
    if (target_ == 0) {
        wait_until(now() + (new_screen_ ? NEW_SCREEN_HOLD_US : KEY_HOLD_US));
        new_screen_ = false;
        check_viewer();
    }
    // Thrown before the stream is read, and after the hold, where the jump may have been pressed.
    if (jump_asked_) throw Jump{};
    return streams_.next_key();
}

Interrupt ReplayHost::poll_interrupt() {
    check_viewer();
    if (jump_asked_) throw Jump{};
    return streams_.poll_interrupt();
}

MouseState ReplayHost::mouse_read() {
    // Reading the mouse counts as driving, so the next key gets the longer hold.
    new_screen_ = true;
    return streams_.mouse_read();
}

void ReplayHost::stage_begins(int stage) {
    // begun_ counts on through all the recording's games, while stage is the game's own number and
    // may repeat; jumps go by begun_.
    ++begun_;
    stage_ = stage;
    follower_.stage_begins(stage);
    if (target_ != 0 && begun_ == target_) arrive();
    // The ghost follows every stage, seen or not.
    HostWrapper::stage_begins(stage);
}

void ReplayHost::sound(unsigned hz) {
    hz_ = hz;
    update_tone();
}

// ---------------------------------------------------------------- time

Micros ReplayHost::now() { return target_ != 0 ? virtual_ : clock_.at(HostWrapper::now()) + offset_; }

// A deadline on the replay's clock, kept on the window's; the controls
// pressed meanwhile are carried out as they come, and a jump ends the wait
// for the check that follows it.
void ReplayHost::wait_until(Micros when) {
    if (target_ != 0) {
        virtual_ = std::max(virtual_, when);
        return;
    }
    for (;;) {
        take_controls();
        if (jump_asked_) return;
        const Micros game = now();
        if (game >= when) return;
        const Micros window = HostWrapper::now();
        if (!paused_ && unpaced(speed_)) {
            // Unpaced, the clock is moved straight to the deadline instead of waiting for it; the
            // window only gets its short drawing pause when one is due.
            offset_ += when - game;
            if (window >= next_draw_) {
                HostWrapper::wait_until(window + DRAW_US);
                next_draw_ = HostWrapper::now() + FRAME_US;
            }
            return;
        }
        // The loop looks again after each wait, because a control may have changed the pace and
        // with it the real time of the deadline. A stopped clock never reaches one, so a pause
        // waits in short slices.
        HostWrapper::wait_until(paused_ ? window + PAUSED_WAIT_US : clock_.real_at(when - offset_));
    }
}

// ---------------------------------------------------------------- the controls

void ReplayHost::take_controls() {
    if (controls_ == nullptr) return;
    while (const auto pressed = controls_->take()) control(*pressed);
}

void ReplayHost::control(ReplayControl control) {
    // Jumps pressed in a row go on from where the last would land.
    const int here = jump_asked_ ? jump_to_ : begun_;
    switch (control) {
        case ReplayControl::PauseOrGo:
            // (Going on during a step goes on past it.)
            if (paused_ || stepping_) go_on();
            else pause();
            return;
        case ReplayControl::Frame:
            if (!paused_) {
                pause();
                return;
            }
            // Time runs until the next frame is shown, which pauses again.
            paused_ = false;
            stepping_ = true;
            // The tone needs no update, as stepping silences it just as the pause did.
            clock_.resume(HostWrapper::now());
            return;
        case ReplayControl::Slower: change_speed(speed_ == 0 ? 0 : speed_ - 1); return;
        case ReplayControl::Faster: change_speed(std::min(speed_ + 1, REPLAY_SPEEDS.size() - 1)); return;
        case ReplayControl::NextStage:
            if (here >= stages_) {
                tell("no stage after this one");
                return;
            }
            jump(here + 1);
            return;
        case ReplayControl::StageStart: jump(here); return;
        case ReplayControl::FromStart: jump(0); return;
    }
}

void ReplayHost::pause(std::string note) {
    if (!paused_) clock_.pause(HostWrapper::now());
    paused_ = true;
    update_tone();
    tell(note);
}

void ReplayHost::go_on() {
    paused_ = false;
    stepping_ = false;
    clock_.resume(HostWrapper::now());
    update_tone();
    tell("");
}

void ReplayHost::change_speed(std::size_t speed) {
    // The speed can only come out unchanged when it was held at an end of the table.
    const bool same = speed == speed_;
    speed_ = speed;
    // The clock is told the present time with the new unit, so the change takes effect from this
    // moment.
    clock_.set_unit(unit_of(speed), HostWrapper::now());
    next_draw_ = 0;
    update_tone();
    std::string note = "speed " + std::string(REPLAY_SPEEDS[speed].name);
    if (same) note += speed == 0 ? " (the slowest)" : " (the fastest)";
    tell(note);
}

// Only notes the request: wait_until returns early on it, and the next key read or interrupt check
// throws. Target 0, also the start of a stage before any has begun, means the recording's
// beginning.
void ReplayHost::jump(int target) {
    if (!jumps_allowed_) {
        tell("no jumps while the recording is written");
        return;
    }
    jump_asked_ = true;
    jump_to_ = std::max(target, 0);
}

void ReplayHost::arrive() {
    // Makes the seen clock go on from the virtual one: with virtual_ at 90 s and the clock at 12
    // s, the offset is 78 s. Without it the game's time would leap as target_ is cleared.
    offset_ = virtual_ - clock_.at(HostWrapper::now());
    target_ = 0;
    next_draw_ = 0;
    update_tone();
    tell("stage " + std::to_string(stage_));
}

// Call after any change to target_, paused_, stepping_, speed_ or hz_. The game's tone stays in
// hz_ through a silence, so it comes back afterwards, and the window is called only when what it
// plays changes.
void ReplayHost::update_tone() {
    const bool silent = target_ != 0 || paused_ || stepping_ || unpaced(speed_);
    const unsigned hz = silent ? 0 : hz_;
    if (hz == sounding_) return;
    sounding_ = hz;
    if (hz == 0) HostWrapper::nosound();
    else HostWrapper::sound(hz);
}

void ReplayHost::tell(const std::string& note) const {
    if (controls_ != nullptr) controls_->tell(note, paused_);
}

}  // namespace platform::record
