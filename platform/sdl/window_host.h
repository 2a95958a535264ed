#pragma once
// The window host: one SDL window for the text screen and the graphics
// surface, the keyboard, the mouse, and the speaker as a tone on the sound
// card. It is SDL glue round the parts every real-time host shares: the
// frame pacer keeps the pace, the key queue keeps the keys; the picture goes
// on the window in window_screen.h, the tone to the card in window_sound.h;
// the window is opened in window_open.h.
// open_window (sdl_host.h) makes one; the program loads it as a module
// (window_module.h).

#include <SDL.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/sdl_host.h"
#include "platform/sdl/window_open.h"
#include "platform/sdl/window_pads.h"
#include "platform/sdl/window_screen.h"
#include "platform/sdl/window_sound.h"
#include "platform/shared/button_intake.h"
#include "platform/shared/ghost.h"
#include "platform/shared/host_time.h"
#include "platform/shared/key_queue.h"
#include "platform/shared/overlay.h"
#include "platform/shared/pacer.h"
#include "platform/shared/picture.h"
#include "platform/shared/session_signals.h"
#include "platform/shared/steering.h"
#include "platform/shared/title_bar.h"

namespace platform::sdl {

class WindowHost : public Host {
public:
    // Throws NoDisplay when no window can be opened. Only one at a time.
    WindowHost(const Options& options, std::ostream& err);
    ~WindowHost() override;
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    void show(const Frame& frame, ShowReason reason) override;
    KeyEvent next_key() override;
    // The desktop's keyboard types a line as it types single keys.
    void reading_keys(KeyUse) override {}
    Interrupt poll_interrupt() override;
    bool mouse_reset() override;
    MouseState mouse_read() override;
    Micros now() override;
    void wait_until(Micros when) override;
    void sound(unsigned hz) override;
    void nosound() override;
    bool graphics_available() override { return true; }
    void stage_begins(int stage) override { ghost_.stage_begins(stage); }
    void stage_splits(const std::vector<std::string>& lines) override;

    // For tests and the measuring tool.
    // Shows the frame at once, whatever the pace.
    void present_now(const Frame& frame) { pacer_.present_now(frame); }
    // The picture last put on the screen: 640x480, or 720x400 for VGA text;
    // and the same with the messages over it, as the window shows it.
    const Picture& shown_picture() const { return screen_->picture(); }
    const Picture& shown_with_messages() const { return screen_->shown(); }
    // The messages' lines at the moment, and the splits'.
    std::vector<std::string> messages() const { return messages_.lines(clock()); }
    const std::vector<std::string>& splits() const { return splits_.lines(); }
    // The game is paused (the Pause key, or the focus lost during a stage).
    bool paused() const { return pause_ != PauseReason::None; }
    // A replay's viewer paused it (Space).
    bool replay_paused() const { return replay_paused_; }
    // The window holds the pointer (during a stage, until Ctrl+F10).
    bool pointer_held() const { return grabbed_; }
    // The ghost as the picture shows it.
    const Ghost& ghost() const { return ghost_; }
    // The player's delay unit, and the tone the sound card is told to play.
    Micros delay_unit() const { return time_.unit(); }
    unsigned tone_hz() const { return card_hz_; }
    // The tones' volume, 0-100, and whether the mute key silenced them.
    int volume() const { return volume_; }
    bool muted() const { return muted_; }
    std::size_t presents() const { return pacer_.presents(); }
    // The gamepads open now.
    std::size_t gamepads() const { return pads_ ? pads_->open_count() : 0; }
    // The sample rate of the sound card, 0 when there is no sound (opened
    // first, when it is not yet).
    int audio_rate();
    SDL_Window* window() const { return window_; }

    // How long the cursor stays on, and then off.
    static constexpr Micros CURSOR_BLINK_US = FramePacer::CURSOR_BLINK_US;

private:
    // The pacer's clock: the time since the window opened, a precise sleep,
    // and the event wait while a key is awaited.
    friend class HostPacerClock<WindowHost>;
    Micros clock() const;
    void sleep(Micros us);
    void sleep_for_input(Micros us);

    void pump();
    void handle(const SDL_Event& event);
    void handle_window_event(const SDL_WindowEvent& event);

    // The window's own keys and what they ask of it (window_keys.cpp): a
    // key-down goes to the game or is one of the window's; full screen, a
    // screenshot and the window's pixels drawn anew are carried out where
    // the game waits, in the time left of its pause.
    void handle_key(const SDL_KeyboardEvent& event);
    void carry_out_requests(Micros time_left);
    void toggle_fullscreen();
    void save_screenshot();

    // The controls around the game (window_controls.cpp).
    enum class PauseReason { None, Key, Focus };
    void pause(PauseReason reason);
    void resume();
    // A key-down while paused: true when it resumes the game and so belongs
    // to no one.
    bool key_resumes(const SDL_KeyboardEvent& event, const KeyAction& action);
    // SDL misses a release that happens over another window and then takes
    // the next press for none; after the focus comes back, or while the
    // pointer is free, the buttons are read from the display server until
    // SDL agrees with it again.
    void check_buttons();
    // One source of the buttons now holds these (window_pads.cpp); the
    // game's buttons follow their union, and a press that resumes a pause
    // or takes the pointer back does not steer.
    void set_held(ButtonSource source, std::int16_t bits);
    // A steering key's down or up: true when it was one and so is not
    // the game's key.
    bool steering_key(const SDL_KeyboardEvent& event);
    // The full screen and the scale as they are now, into Options::choices.
    void tell_choices();
    void hold_pointer(bool hold);
    void release_pointer();
    void change_delay_unit(Micros unit);
    // A note in the title bar and over the picture.
    void tell(const std::string& note);
    // The volume keys (window_sound.cpp).
    void change_volume(int volume);
    void toggle_mute();
    // Ctrl+F9: the ghost shown or hidden, told in the title bar.
    void toggle_ghost();
    // A replay's key: true when it is one of its controls, which goes to
    // the replay and not to the window's own keys.
    bool replay_key(const SDL_KeyboardEvent& event);
    // What the replay said of a control, over the picture and in the title.
    void replay_told(const std::string& note, bool paused);
    // The lasting part of the title: "paused", or how to free the pointer.
    void update_title_state();
    void present(const Frame& frame, bool cursor_on);

    std::ostream& err_;
    std::chrono::steady_clock::time_point start_;
    SDL_Window* window_ = nullptr;
    // Destroyed by another client: there is no X window left to take down.
    bool window_gone_ = false;
    std::unique_ptr<WindowScreen> screen_;
    HostPacerClock<WindowHost> pacer_clock_{*this};
    FramePacer pacer_{pacer_clock_, [this](const Frame& frame, bool cursor_on) { present(frame, cursor_on); }};
    std::unique_ptr<WindowSound> sound_;
    // Sound is on but the card is not opened yet.
    bool sound_wanted_ = false;
    void open_sound();
    void open_pads();
    // The window as it was opened, finished after the first picture.
    OpenedWindow opened_;
    bool finished_ = false;
    void finish_window();
    bool trace_first_frame_ = false;

    KeyQueue keys_;
    // SIGINT, SIGTERM and SIGHUP, queued as keys by the event pump.
    SessionSignals signals_;
    // The last key-down was one that gives bytes of its own; the text event
    // that may follow it is the same key.
    bool text_is_key_ = false;
    Uint32 key_time_ = 0;
    // A key whose text may never come types by itself (keymap.h).
    MissingText missing_text_;
    void type_missing_text();

    bool redraw_ = false;
    // The game's time, which the player pauses and speeds up; a change of
    // it ends the current wait, to be taken up again on the new clock.
    HostTime time_;
    PauseReason pause_ = PauseReason::None;
    bool has_focus_ = true;
    bool in_stage_ = false;
    // Ctrl+F10 let go of the pointer during this stage.
    bool pointer_released_ = false;
    bool check_buttons_ = false;
    bool buttons_stale_ = false;
    // The game's tone, and what the sound card plays (nothing while paused).
    unsigned hz_ = 0;
    unsigned card_hz_ = 0;
    Micros redraw_since_ = 0;
    // What the title bar says, and what it was last set to; the messages
    // over the picture.
    TitleBar title_;
    std::string shown_title_;
    Messages messages_;
    Splits splits_;
    int volume_ = DEFAULT_VOLUME;
    bool muted_ = false;
    bool grabbed_ = false;
    bool grab_in_graphics_ = true;
    // The window's size before full screen, to go back to.
    int windowed_w_ = 0;
    int windowed_h_ = 0;

    // The mouse as the events left it, in window coordinates.
    int mouse_x_ = 0;
    int mouse_y_ = 0;
    // What each of the mouse, the gamepads and the steering keys holds,
    // and the buttons the game reads of them.
    ButtonIntake buttons_;
    std::unique_ptr<WindowPads> pads_;
    bool steer_keys_ = false;
    SteeringKeys steering_;
    PadChoice pad_choice_;
    WindowChoices* choices_ = nullptr;

    bool toggle_requested_ = false;
    Micros toggle_since_ = 0;
    Micros toggle_cost_ = 10000;
    int screenshots_requested_ = 0;
    int screenshot_next_ = 1;
    std::filesystem::path screenshot_folder_;
    Ghost ghost_;
    ReplayControls* replay_ = nullptr;
    bool replay_paused_ = false;
};

}  // namespace platform::sdl
