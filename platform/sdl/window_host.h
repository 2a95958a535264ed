#pragma once
// The window host: one SDL window for the text screen and the graphics
// surface, the keyboard with a queue of its own, the mouse, and the speaker
// as a tone on the sound card. open_window (sdl_host.h) makes one.

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <ostream>

#include "platform/host.h"
#include "platform/title_bar.h"
#include "platform/picture.h"
#include "platform/sdl/sdl_host.h"
#include "platform/tone.h"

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
    Interrupt poll_interrupt() override;
    bool mouse_reset() override;
    MouseState mouse_read() override;
    Micros now() override;
    void wait_until(Micros when) override;
    void sound(unsigned hz) override;
    void nosound() override;
    bool graphics_available() override { return true; }

    // For tests and the measuring tool.
    // Shows the frame at once, whatever the pace.
    void present_now(const Frame& frame);
    // The picture last put on the screen, 640x480.
    const Picture& shown_picture() const { return *picture_; }
    std::size_t presents() const { return presents_; }
    // The sample rate of the sound card, 0 when there is no sound.
    int audio_rate() const;
    SDL_Window* window() const { return window_; }

    // How long the cursor stays on, and then off.
    static constexpr Micros CURSOR_BLINK_US = 228571;  // 16 frames at 70 Hz

private:
    struct Audio;

    Micros clock() const;
    void pump();
    void handle(const SDL_Event& event);
    void push_key(KeyEvent key);
    // Alt+Enter and F12, done where the game waits.
    void window_keys(Micros time_left);
    void toggle_fullscreen();
    void save_screenshot();
    void present(const Frame& frame);
    // Copies the changed parts of the picture (all of it when the window's
    // surface is new) to the window and shows them.
    void put_on_window(bool everything);
    void scale_to_window(SDL_Surface* target, const Rect& placed, const Rect& part);
    Rect placement_in_window();
    bool cursor_phase(Micros t) const { return (t / CURSOR_BLINK_US) % 2 == 0; }
    void note_cursor_blink(Micros t);
    Micros next_present_at() const { return last_present_ + present_interval_; }
    void sleep_for(Micros us);
    void open_audio(const Options& options);

    std::ostream& err_;
    std::chrono::steady_clock::time_point start_;
    SDL_Window* window_ = nullptr;
    // The window's own pixels, as SDL keeps them, and the size it had when
    // the picture was last put on it.
    SDL_Surface* window_surface_ = nullptr;
    int surface_w_ = 0;
    int surface_h_ = 0;
    // What the window shows, and the next picture drawn beside it so that
    // only what changed goes to the window.
    std::unique_ptr<Picture> picture_;
    std::unique_ptr<Picture> next_picture_;
    SDL_Surface* picture_surface_ = nullptr;  // picture_ seen by SDL's blitter
    std::unique_ptr<Audio> audio_;
    bool trace_first_frame_ = false;

    // Keys and interrupts, in the order they came.
    std::deque<KeyEvent> keys_;
    bool close_queued_ = false;
    // The last key-down was one that gives bytes of its own; the text event
    // that may follow it is the same key.
    bool text_is_key_ = false;
    Uint32 key_time_ = 0;

    // Pace of the screen.
    Micros present_interval_ = 16667;
    Micros last_present_ = -1000000;
    Micros present_cost_ = 0;
    std::size_t presents_ = 0;
    bool pending_ = false;
    Micros pending_since_ = 0;
    Frame pending_frame_{};
    Frame shown_frame_{};
    bool shown_cursor_ = false;
    bool redraw_ = false;
    // What the title bar says, and what it was last set to.
    TitleBar title_;
    std::string shown_title_;
    bool fresh_needed_ = false;
    bool grabbed_ = false;
    // The window's size before full screen, to go back to.
    int windowed_w_ = 0;
    int windowed_h_ = 0;

    // The mouse as the events left it, in window coordinates.
    int mouse_x_ = 0;
    int mouse_y_ = 0;
    std::int16_t buttons_ = 0;

    bool toggle_requested_ = false;
    Micros toggle_since_ = 0;
    Micros toggle_cost_ = 30000;
    int screenshots_requested_ = 0;
    int screenshot_next_ = 1;
    std::filesystem::path screenshot_folder_;
};

}  // namespace platform::sdl
