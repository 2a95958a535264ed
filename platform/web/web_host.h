#pragma once
// The browser host: the picture on the page's canvas, the keyboard and the
// mouse from the page's events, the speaker through Web Audio. The game's
// loop blocks as on a PC; every wait unwinds to the browser (Emscripten's
// ASYNCIFY) and comes back when it is due, so the page stays responsive.
// The page's half is page.js; only one host exists at a time.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/picture.h"
#include "platform/web/browser_keys.h"
#include "platform/tone.h"

namespace platform::web {

// The page's address as a command line: "?delay-unit=200&mute" gives
// "--delay-unit=200" and "--mute".
std::vector<std::string> page_arguments();

class WebHost : public Host {
public:
    explicit WebHost(bool mute = false);
    ~WebHost() override;
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    void show(const Frame& frame, ShowReason reason) override;
    KeyEvent next_key() override;
    Interrupt poll_interrupt() override;
    bool mouse_reset() override { return true; }
    MouseState mouse_read() override;
    Micros now() override;
    void wait_until(Micros when) override;
    void sound(unsigned hz) override;
    void nosound() override { sound(0); }
    bool graphics_available() override { return true; }

    // The page tells the program it has ended, with its exit code.
    void finish(int code);

    // ------------------------------------------------ from the page's events
    // A key-down for the game; false when it means nothing to the game.
    bool take_key(const BrowserKey& key);
    // The pointer over the canvas of the given size, and the buttons held.
    void pointer(int x, int y, int width, int height, int buttons);
    void focus_lost() { buttons_ = 0; }
    // The tab is closing: the game ends as when the window is closed, and
    // from now on nothing waits.
    void page_closing();
    // Fills the next n samples of the sound card; the block starts at the
    // given moment of the host's clock less the audio's lag.
    void render_audio(float* out, int n, int rate);

    static constexpr Micros CURSOR_BLINK_US = 228571;  // 16 frames at 70 Hz

private:
    Micros clock() const;
    void push_key(KeyEvent key);
    void present(const Frame& frame);
    void note_cursor_blink(Micros t);
    bool cursor_phase(Micros t) const { return (t / CURSOR_BLINK_US) % 2 == 0; }
    Micros next_present_at() const { return last_present_ + present_interval_; }

    Micros start_ = 0;
    std::unique_ptr<Picture> picture_;       // what the canvas shows
    std::unique_ptr<Picture> next_picture_;  // the next one, drawn beside it
    std::unique_ptr<std::uint32_t[]> canvas_rows_;  // the changed rows, in the canvas's byte order

    std::deque<KeyEvent> keys_;
    bool closing_ = false;

    Micros present_interval_ = 16667 - 1000;
    Micros last_present_ = -1000000;
    bool pending_ = false;
    Frame pending_frame_{};
    Frame shown_frame_{};
    bool shown_cursor_ = false;
    bool graphics_shown_ = false;
    bool first_shown_ = false;

    MouseState mouse_{};
    std::int16_t buttons_ = 0;

    // The tone: each change with the moment it came, played back by the
    // audio callback with a constant lag, so tones keep their lengths
    // however the callbacks fall.
    struct ToneChange {
        Micros at;
        unsigned hz;
    };
    std::deque<ToneChange> tones_;
    unsigned hz_ = 0;
    std::optional<ToneSynth> synth_;
    Micros audio_cursor_ = 0;
    bool mute_ = false;
};

}  // namespace platform::web
