#pragma once
// The pace of a real-time host's screen: a pause is a deadline, kept by
// sleeping and then spinning its last moments; a frame is shown at most once
// a display refresh, and the last frame drawn before a pause is always on the
// screen before the pause ends. The pacer decides when to show and how long
// to wait; the host does the showing and the sleeping, through the calls it
// hands the pacer (a native sleep in a window, a yield to the event loop in
// a browser).

#include <cstddef>
#include <functional>

#include "platform/host.h"

namespace platform {

// Time as the host keeps it.
class PacerClock {
public:
    virtual ~PacerClock() = default;
    virtual Micros now() = 0;
    // Sleeps about this long (us > 0); may end early, the pacer looks again.
    virtual void sleep(Micros us) = 0;
    // The same while a key is awaited: a host that can be woken by its input
    // sleeps until the input comes.
    virtual void sleep_for_input(Micros us) { sleep(us); }
};

// A pacer's clock made of its host's own members: clock(), sleep(us) and
// sleep_for_input(us), which the host may keep private if it befriends this.
template <typename Host>
class HostPacerClock final : public PacerClock {
public:
    explicit HostPacerClock(Host& host) : host_(host) {}
    Micros now() override { return host_.clock(); }
    void sleep(Micros us) override { host_.sleep(us); }
    void sleep_for_input(Micros us) override { host_.sleep_for_input(us); }

private:
    Host& host_;
};

class FramePacer {
public:
    // Puts the frame on the screen; cursor_on is the text cursor's phase.
    using Present = std::function<void(const Frame& frame, bool cursor_on)>;
    // Called at each wake of a wait: takes in the host's events. For a pause
    // it is given the time left and returns false to end the pause at once;
    // for a key wait it returns true when a key has come.
    using Poll = std::function<bool(Micros time_left)>;

    // A pause is slept until this long before its end and spun the rest of
    // the way: sleeps end a little late, spinning does not.
    static constexpr Micros SPIN_US = 250;
    // Even a long pause wakes this often to take in the host's events.
    static constexpr Micros PAUSE_POLL_US = 10000;
    // A wait for a key wakes at least this often.
    static constexpr Micros KEY_POLL_US = 250000;
    // A frame that has waited this long is shown even where it costs the pace.
    static constexpr Micros STALE_FRAME_US = 50000;
    // How long the text cursor stays on, and then off: 16 frames at 70 Hz.
    static constexpr Micros CURSOR_BLINK_US = 228571;

    FramePacer(PacerClock& clock, Present present);

    // The display's refresh interval; 60 Hz until told.
    void set_refresh_interval(Micros us);

    // A frame to show. A pause shows it from wait_until, which knows how long
    // it has; any other moment shows it at once when a refresh allows.
    void show(const Frame& frame, ShowReason reason);
    // Shows the frame now, whatever the pace.
    void present_now(const Frame& frame);

    // Returns at `when` (at once when it has passed), or earlier when poll
    // says so; the frame waiting to be shown is shown in the meantime.
    void wait_until(Micros when, const Poll& poll);
    // Returns when poll says a key has come; frames and the cursor's blink
    // are shown while it waits.
    void wait_for_key(const Poll& poll);

    std::size_t presents() const { return presents_; }

private:
    Micros next_present_at() const { return last_present_ + present_interval_; }
    bool text_shown() const { return shown_frame_.text != nullptr && shown_frame_.graphics == nullptr; }
    static bool cursor_phase(Micros t) { return (t / CURSOR_BLINK_US) % 2 == 0; }
    // The cursor's change of phase is one more frame to show.
    void note_cursor_blink(Micros t);
    // The earliest of `wake`, the next refresh for a waiting frame and the
    // cursor's next blink.
    Micros earliest_wake(Micros t, Micros wake) const;

    PacerClock& clock_;
    Present present_;
    Micros present_interval_ = 16667;
    Micros last_present_ = -1000000;
    // The cost of a present, leaning to the slowest of late.
    Micros present_cost_ = 0;
    std::size_t presents_ = 0;
    bool pending_ = false;
    Micros pending_since_ = 0;
    Frame pending_frame_{};
    Frame shown_frame_{};
    bool shown_cursor_ = false;
};

}  // namespace platform
