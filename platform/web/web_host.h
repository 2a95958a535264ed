#pragma once
// The browser host: the picture on the page's canvas, the keyboard and the
// mouse from the page's events, the speaker through Web Audio. The game's
// loop blocks as on a PC; every wait unwinds to the browser (Emscripten's
// ASYNCIFY) and comes back when it is due, so the page stays responsive.
// The host knows the page only as page.h's calls (page_bridge.cpp makes
// them to the page's scripts and hands the page's events here); only one
// host exists at a time.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "platform/language.h"
#include "platform/shared/button_intake.h"
#include "platform/shared/crt_look.h"
#include "platform/shared/ghost.h"
#include "platform/shared/host_time.h"
#include "platform/shared/key_queue.h"
#include "platform/shared/overlay.h"
#include "platform/shared/pacer.h"
#include "platform/shared/palette.h"
#include "platform/shared/picture.h"
#include "platform/shared/replay_controls.h"
#include "platform/shared/sharp_scale.h"
#include "platform/shared/steering.h"
#include "platform/shared/volume.h"
#include "platform/web/browser_keys.h"
#include "platform/web/page.h"
#include "platform/web/screen_keys.h"
#include "platform/web/timed_tone.h"

namespace platform::web {

class WebHost : public Host {
public:
    explicit WebHost(Page& page, bool mute = false, TextLook text = TextLook::Vga, Palette palette = Palette::Standard,
                     int volume = DEFAULT_VOLUME);
    ~WebHost() override;
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    void show(const Frame& frame, ShowReason reason) override;
    KeyEvent next_key() override;
    void reading_keys(KeyUse use) override { key_use_ = use; }
    Interrupt poll_interrupt() override { return keys_.take_interrupt(); }
    bool mouse_reset() override;
    MouseState mouse_read() override;
    Micros now() override { return time_.now(); }
    void wait_until(Micros when) override;
    void sound(unsigned hz) override;
    void nosound() override { sound(0); }
    bool graphics_available() override { return true; }
    void stage_begins(int stage) override { ghost_.stage_begins(stage); }
    void stage_splits(const std::vector<std::string>& lines) override;

    // Plain, or the CRT's scanlines and glow over the canvas (and so its
    // screenshots).
    void set_look(Look look);
    // The page's title, as the window's title bar.
    void set_title(const std::string& title);
    std::uint64_t mouse_reads() const { return mouse_reads_; }
    // The language of the screens ("fi", "en"), for the page's screen reader
    // and the keys' words.
    void set_language(const std::string& code);
    // A row of a screen as every language has it, where the game knows the
    // row: what the page's keys say they do, in every language.
    void set_row_languages(RowLanguages rows) { row_languages_ = std::move(rows); }
    // The page offers the file (in the in-memory file system) for download.
    void offer_recording(const std::string& file);
    // The ghost over the canvas, shown from the start or not, and what the
    // page's "Race a recording" does once the file is in place: the empty
    // line when it races, else why not.
    void set_ghost(GhostSource* source, bool on, std::function<std::string()> chosen);
    // A replay's controls: the page offers them, its buttons and the
    // replay's keys press them, and what the replay says of them shows over
    // the canvas.
    void set_replay(ReplayControls* controls);
    void replay_control(ReplayControl control);
    // The page tells the player the program has ended, with its exit code.
    void finish(int code);

    // ------------------------------------------------ from the page's events
    // A key-down for the game; false when it means nothing to the game.
    // While paused a key other than a modifier resumes and is not the
    // game's; one held down (`repeat`) does not.
    bool take_key(const BrowserKey& key, bool repeat = false);
    // The pointer over the canvas of the given size, and the buttons held.
    void pointer(int x, int y, int width, int height, int buttons);
    // The latest finger at (x, y) on the canvas, and the buttons the fingers
    // hold (bit 0 left, bit 1 right).
    void touch(int x, int y, int width, int height, int buttons);
    // The steering keys (which during a stage hold the buttons and are not
    // the game's keys), the gamepads' buttons and sticky buttons.
    void set_controls(const Controls& controls);
    // A key-up (only the steering keys care).
    bool key_up(const BrowserKey& key);
    // One gamepad as the two buttons, by the chosen pad buttons.
    std::int16_t pad_buttons(const PadState& pad) const { return platform::pad_buttons(pad, controls_.pad); }
    // The buttons the gamepads hold together (pads.js reads them).
    void gamepads(int buttons) { hold(ButtonSource::Pad, static_cast<std::int16_t>(buttons & 3)); }
    // Away from the page a stage cannot be driven: it pauses.
    void focus_lost();
    // The canvas's size in the screen's pixels: the picture's 4:3 frame.
    void canvas_resized(int width, int height);
    // The display's refresh interval as the page measured it.
    void set_refresh_interval(Micros us) { pacer_.set_refresh_interval(std::clamp<Micros>(us, 4000, 50000)); }
    // The page's Ghost box, and a recording put in place to race.
    void show_ghost(bool on);
    std::string ghost_chosen() { return ghost_chosen_ ? ghost_chosen_() : std::string{}; }
    // The tab is closing: the game ends as when the window is closed, and
    // from now on nothing waits.
    void page_closing();
    // The next n samples for the sound card.
    void render_audio(float* out, int n, int rate);
    // The page's volume control and sound button, and the same keys as the
    // window's (Ctrl+F6, Ctrl+F7, Ctrl+F8); each says what it did over
    // the canvas and tells the page's controls.
    void set_volume(int volume);
    void set_muted(bool muted);

private:
    // The pacer's clock: the page's clock, and waits that yield to the
    // browser (a timer for the long part, a message for the short one).
    friend class HostPacerClock<WebHost>;
    void sleep(Micros us);
    void sleep_for_input(Micros us);
    Micros clock() const;
    void present(const Frame& frame, bool cursor_on);
    // The region of the shown picture scaled onto the canvas.
    void put(const Rect& part);
    void put_changes(const PictureChanges& changes);
    // Puts on the canvas what the messages changed by now.
    void update_overlay();
    void tell(const std::string& note);
    // The game's clock stands still, and the tone is silent, until a key or
    // a click resumes it.
    void pause();
    void resume();
    // Tells the page what the game waits for from the keyboard (nothing, the
    // keys named, or a line), when that changes: a touch screen shows keys
    // or its keyboard to match.
    void want_keys(int what, const std::string& keys = {}, const std::string& meanings = {});
    // One source of the buttons now holds these; the game's buttons follow
    // their union, and a button newly pressed resumes a pause and is not
    // the game's until let go.
    void hold(ButtonSource source, std::int16_t bits);
    // A steering key's down or up: true when it steers.
    bool steering_key(const BrowserKey& key, bool down);

    Page& page_;
    Micros start_ = 0;
    std::unique_ptr<Picture> picture_;       // what the canvas shows
    std::unique_ptr<Picture> next_picture_;  // the next one, drawn beside it
    // What the canvas shows: the game's picture with the messages over it.
    std::unique_ptr<Picture> shown_;
    Messages messages_;
    Overlay overlay_;
    TextLook text_;
    const Colours& colours_;
    // The canvas's pixels in its byte order, at its size.
    std::vector<std::uint32_t> canvas_pixels_;
    int canvas_w_ = 0, canvas_h_ = 0;
    bool drawn_ = false;  // a picture has been shown
    SharpScaler scaler_;
    HostPacerClock<WebHost> pacer_clock_{*this};
    FramePacer pacer_{pacer_clock_, [this](const Frame& frame, bool cursor_on) { present(frame, cursor_on); }};
    KeyQueue keys_;
    bool closing_ = false;
    bool graphics_ = false;
    KeyUse key_use_ = KeyUse::Single;
    std::vector<OfferedKey> screen_keys_;  // the keys the text screen shown for a key wait names
    Language language_ = Language::Finnish;
    RowLanguages row_languages_;
    int wanted_ = -1;  // what the page was last told
    std::string wanted_keys_;
    // The text screen's words the page's screen reader was last given.
    std::string words_;

    // The game's time, which the player pauses.
    HostTime time_{pacer_clock_, pacer_, 1000};

    MouseState mouse_{};
    // What the mouse, touch, the gamepads and the steering keys hold, and
    // the buttons the game reads of them.
    ButtonIntake buttons_;
    Controls controls_;
    SteeringKeys steering_;
    unsigned hz_ = 0;  // the game's tone, silent while paused

    TimedTone tone_;
    bool mute_ = false;
    int volume_ = DEFAULT_VOLUME;
    // Made at the first samples, when the page's sample rate is known.
    std::optional<VolumeGain> gain_;
    std::uint64_t mouse_reads_ = 0;
    Ghost ghost_;
    std::function<std::string()> ghost_chosen_;
    ReplayControls* replay_ = nullptr;
    // The splits of the result shown, beside the canvas while its screen stands.
    Splits splits_;
    bool splits_shown_ = false;
    void replay_told(const std::string& note, bool paused);
};

}  // namespace platform::web
