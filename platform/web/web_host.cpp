#include "platform/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "platform/shared/icon.h"
#include "platform/shared/picture_changes.h"
#include "platform/web/screen_words.h"

// The page's half (page.js). vorky_page_wait is the one call that unwinds
// to the browser and comes back.
EM_JS(void, vorky_page_start, (), {
    VorkyPage.start();
    VorkyPads.start();
});
EM_JS(void, vorky_page_wait, (double timeout_ms, int wake_on), { return VorkyPage.wait(timeout_ms, wake_on); });
EM_JS(void, vorky_page_present, (const void* pixels, int width, int x, int y, int w, int h), {
    VorkyPage.present(pixels, width, x, y, w, h);
});
EM_JS(void, vorky_page_icon, (const void* pixels, int size), { VorkyPage.setIcon(pixels, size); });
EM_JS(void, vorky_page_mode, (int graphics), { VorkyPage.setGraphics(graphics !== 0); });
EM_JS(void, vorky_page_paused, (int paused), { VorkyPage.setPaused(paused !== 0); });
EM_JS(void, vorky_page_finish, (int code), { VorkyPage.finish(code); });
EM_JS(void, vorky_page_wants, (int what, const char* keys), { VorkyPage.wants(what, UTF8ToString(keys)); });
EM_JS(void, vorky_page_title, (const char* title), { document.title = UTF8ToString(title); });
EM_JS(void, vorky_page_screen_words, (const char* words), { VorkyReader.screen(UTF8ToString(words)); });
EM_JS(void, vorky_page_language, (const char* code), { VorkyReader.setLanguage(UTF8ToString(code)); });
EM_JS(void, vorky_page_recording, (const char* file), { VorkyPage.offerRecording(UTF8ToString(file)); });
// The page's sound controls, where the page has them (volume.js).
EM_JS(void, vorky_page_volume, (int volume, int muted), {
    if (typeof VorkyVolume !== 'undefined') VorkyVolume.show(volume, muted !== 0);
});
EM_JS(void, vorky_page_ghost, (int on), { VorkyGhost.start(on !== 0); });
EM_JS(void, vorky_page_ghost_shown, (int on), { VorkyGhost.shown(on !== 0); });
EM_JS(char*, vorky_page_query, (), {
    // The address's options, and the settings the page remembers.
    var text = VorkySettings.query(location.search);
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

namespace platform::web {
namespace {

// What the page wakes a wait on, besides its time.
constexpr int WAKE_AT_ONCE = 1;  // as soon as the browser has done its own work
constexpr int WAKE_ON_INPUT = 2;

// What the game waits for, as the page is told it.
constexpr int WANTS_NOTHING = 0;
constexpr int WANTS_KEYS = 1;
constexpr int WANTS_LINE = 2;

// Timers wake a little late, nested ones no sooner than 4 ms: a sleep rides
// on one only for its part beyond this, and yields for the rest.
constexpr Micros TIMER_MARGIN_US = 6000;

WebHost* g_host = nullptr;

// The key's name and code from the page, in UTF-8.
char g_key_text[64];
char g_code_text[64];

// 0xAARRGGBB as the canvas's bytes R, G, B, A.
std::uint32_t to_canvas(std::uint32_t p) { return (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16); }

// Keys that are only held with others: pressing one does not resume a pause.
bool is_modifier(std::string_view key) {
    for (std::string_view name : {"Control", "Shift", "Alt", "AltGraph", "Meta", "OS", "Fn", "CapsLock", "NumLock",
                                  "ScrollLock", "Hyper", "Super"})
        if (key == name) return true;
    return false;
}

}  // namespace

std::vector<std::string> page_arguments() {
    char* query = vorky_page_query();
    std::vector<std::string> args;
    std::string_view rest = query;
    while (!rest.empty()) {
        const std::size_t amp = rest.find('&');
        std::string_view part = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view{} : rest.substr(amp + 1);
        if (!part.empty()) args.push_back("--" + std::string(part));
    }
    std::free(query);
    return args;
}

WebHost::WebHost(bool mute, TextLook text, Palette palette, int volume)
    : picture_(std::make_unique<Picture>()),
      next_picture_(std::make_unique<Picture>()),
      shown_(std::make_unique<Picture>()),
      text_(text),
      colours_(palette_colours(palette)),
      mute_(mute),
      volume_(volume) {
    g_host = this;
    start_ = static_cast<Micros>(emscripten_get_now() * 1000.0);
    picture_->fill(0);  // differs from every colour, so the first frame is drawn whole
    shown_->fill(0);
    overlay_.add(messages_);
    vorky_page_start();
    vorky_page_volume(volume_, mute_ ? 1 : 0);
    Icon icon = draw_icon();
    for (auto& p : icon) p = to_canvas(p);
    vorky_page_icon(icon.data(), ICON_SIZE);
}

WebHost::~WebHost() { g_host = nullptr; }

Micros WebHost::clock() const { return static_cast<Micros>(emscripten_get_now() * 1000.0) - start_; }

void WebHost::finish(int code) { vorky_page_finish(code); }

void WebHost::set_title(const std::string& title) { vorky_page_title(title.c_str()); }

void WebHost::set_language(const std::string& code) { vorky_page_language(code.c_str()); }

void WebHost::offer_recording(const std::string& file) { vorky_page_recording(file.c_str()); }

void WebHost::set_ghost(GhostSource* source, bool on, std::function<std::string()> chosen) {
    ghost_ = Ghost(source, on);
    ghost_chosen_ = std::move(chosen);
    vorky_page_ghost(ghost_.on() ? 1 : 0);
}

void WebHost::show_ghost(bool on) { ghost_.set_on(on); }

// ---------------------------------------------------------------- keys

void WebHost::pause() {
    if (!time_.pause()) return;
    tone_.change(clock(), time_.card_hz(hz_));
    vorky_page_paused(1);
    messages_.set_lasting("paused");
    update_overlay();
}

void WebHost::resume() {
    if (!time_.resume()) return;
    tone_.change(clock(), time_.card_hz(hz_));
    vorky_page_paused(0);
    messages_.set_lasting("");
    update_overlay();
}

bool WebHost::steering_key(const BrowserKey& key, bool down) {
    if (!steer_keys_ || !steering_.take(key.steering, down, graphics_)) return false;
    hold(ButtonSource::Keys, steering_.held());
    return true;
}

bool WebHost::key_up(const BrowserKey& key) { return !closing_ && steering_key(key, false); }

bool WebHost::take_key(const BrowserKey& key, bool modifier, bool repeat) {
    if (closing_) return true;
    if (steering_key(key, true)) return true;
    if (time_.paused()) {
        // The page's own keys and Ctrl-Break act as ever.
        switch (key.action.kind) {
            case KeyAction::Kind::None:
            case KeyAction::Kind::Bytes:
            case KeyAction::Kind::Pause:
                if (modifier) return false;
                if (!repeat) resume();
                return true;
            default:
                break;
        }
    }
    switch (key.action.kind) {
        case KeyAction::Kind::Pause:
            if (!repeat) pause();
            return true;
        case KeyAction::Kind::Bytes:
            for (int i = 0; i < key.action.count; ++i) keys_.push({KeyEvent::Kind::Byte, key.action.bytes[i]});
            return true;
        case KeyAction::Kind::Break:
            keys_.push({KeyEvent::Kind::Break, 0});
            return true;
        case KeyAction::Kind::Mute:
            if (!repeat) set_muted(!mute_);
            return true;
        case KeyAction::Kind::Quieter:
            set_volume(quieter(volume_));
            return true;
        case KeyAction::Kind::Louder:
            set_volume(louder(volume_));
            return true;
        case KeyAction::Kind::ToggleGhost:
            if (!repeat && ghost_.available()) vorky_page_ghost_shown(ghost_.toggle() ? 1 : 0);
            return true;
        default:
            break;
    }
    for (char byte : key.typed) keys_.push({KeyEvent::Kind::Byte, static_cast<std::uint8_t>(byte)});
    return !key.typed.empty();
}

void WebHost::page_closing() {
    if (closing_) return;
    closing_ = true;
    keys_.push({KeyEvent::Kind::Close, 0});
}

void WebHost::want_keys(int what, const std::string& keys) {
    if (what == wanted_ && keys == wanted_keys_) return;
    wanted_ = what;
    wanted_keys_ = keys;
    vorky_page_wants(what, keys.c_str());
}

KeyEvent WebHost::next_key() {
    if (key_use_ == KeyUse::Line) want_keys(WANTS_LINE);
    else want_keys(WANTS_KEYS, screen_keys_);
    // A closing tab waits for nothing: every read after the close is one more.
    pacer_.wait_for_key([this](Micros) {
        update_overlay();
        return closing_ || !keys_.empty();
    });
    if (auto key = keys_.pop()) return *key;
    return {KeyEvent::Kind::Close, 0};
}

// ---------------------------------------------------------------- mouse

void WebHost::pointer(int x, int y, int width, int height, int buttons) {
    int sx = 0, sy = 0;
    window_to_surface(Rect{0, 0, std::max(width, 1), std::max(height, 1)}, x, y, sx, sy);
    mouse_.x = static_cast<std::int16_t>(sx);
    mouse_.y = static_cast<std::int16_t>(sy);
    hold(ButtonSource::Mouse, static_cast<std::int16_t>(buttons & 7));
}

void WebHost::touch(int x, int y, int width, int height, int buttons) {
    int sx = 0, sy = 0;
    window_to_surface(Rect{0, 0, std::max(width, 1), std::max(height, 1)}, x, y, sx, sy);
    mouse_.x = static_cast<std::int16_t>(sx);
    mouse_.y = static_cast<std::int16_t>(sy);
    hold(ButtonSource::Touch, static_cast<std::int16_t>(buttons & 3));
}

void WebHost::hold(ButtonSource source, std::int16_t bits) {
    const ButtonChange change = sources_.set(source, bits);
    buttons_.release(change.released);
    buttons_.press(change.pressed);
    // The click that resumes a pause does not steer.
    if (change.pressed != 0 && time_.paused()) {
        resume();
        buttons_.swallow(change.pressed);
    }
}

void WebHost::focus_lost() {
    sources_.clear();
    buttons_.clear();
    if (graphics_) pause();
}

MouseState WebHost::mouse_read() {
    ++mouse_reads_;
    MouseState state = mouse_;
    state.buttons = buttons_.game();
    return state;
}

// ---------------------------------------------------------------- screen

void WebHost::canvas_resized(int width, int height) {
    canvas_w_ = std::max(width, 0);
    canvas_h_ = std::max(height, 0);
    canvas_pixels_.assign(static_cast<std::size_t>(canvas_w_) * canvas_h_, 0);
    // A canvas given a new size is blank.
    if (drawn_) put({0, 0, shown_->width(), shown_->height()});
}

void WebHost::put(const Rect& part) {
    if (canvas_w_ == 0 || canvas_h_ == 0) return;
    scaler_.prepare(shown_->width(), shown_->height(), canvas_w_, canvas_h_);
    const Rect written = scaler_.scale(*shown_, part, canvas_pixels_.data(), static_cast<std::size_t>(canvas_w_));
    for (int y = written.y; y < written.y + written.h; ++y) {
        std::uint32_t* row = canvas_pixels_.data() + static_cast<std::size_t>(y) * canvas_w_;
        for (int x = written.x; x < written.x + written.w; ++x) row[x] = to_canvas(row[x]);
    }
    if (written.w > 0 && written.h > 0)
        vorky_page_present(canvas_pixels_.data(), canvas_w_, written.x, written.y, written.w, written.h);
}

void WebHost::present(const Frame& frame, bool cursor_on) {
    Picture& next = *next_picture_;
    draw_frame(frame, cursor_on, text_, colours_, next);
    // Over the picture only, after the surface is drawn: never into the game's.
    ghost_.draw(frame, next);
    drawn_ = true;
    // Only the parts that changed go to the canvas, the messages over them.
    put_changes(overlay_.compose(*picture_, take_changes(*picture_, next), clock(), *shown_));
}

void WebHost::put_changes(const PictureChanges& changes) {
    for (int i = 0; i < changes.count; ++i) put(changes.parts[static_cast<std::size_t>(i)]);
}

void WebHost::update_overlay() {
    if (drawn_) put_changes(overlay_.refresh(*picture_, clock(), *shown_));
}

void WebHost::tell(const std::string& note) {
    messages_.note(note, clock());
    update_overlay();
}

void WebHost::show(const Frame& frame, ShowReason reason) {
    // Every pause counts for the ghost's frame, shown on the canvas or not.
    ghost_.observe(frame, reason);
    const bool graphics = frame.graphics != nullptr;
    if (graphics != graphics_) {
        // During a stage the canvas holds the pointer; the text screens let go.
        vorky_page_mode(graphics ? 1 : 0);
        graphics_ = graphics;
    }
    // The text screen's words go to the page's screen reader when they
    // change, whatever the pace shows; a stage's frames are no words.
    if (!graphics && frame.text != nullptr) {
        std::string words = screen_words(*frame.text);
        if (words != words_) {
            words_ = std::move(words);
            vorky_page_screen_words(words_.c_str());
        }
    }
    if (reason == ShowReason::KeyWait && !graphics) screen_keys_ = offered_keys(*frame.text);
    // The last screen is shown whatever the pace: nothing comes after it.
    if (reason == ShowReason::Exit || closing_) {
        pacer_.present_now(frame);
    } else {
        pacer_.show(frame, reason);
    }
}

// ---------------------------------------------------------------- time

void WebHost::sleep(Micros us) {
    if (us > TIMER_MARGIN_US) {
        vorky_page_wait(static_cast<double>(us - TIMER_MARGIN_US) / 1000.0, 0);
    } else {
        // The browser paints and takes in its events; back at once.
        vorky_page_wait(-1.0, WAKE_AT_ONCE);
    }
}

void WebHost::sleep_for_input(Micros us) {
    vorky_page_wait(static_cast<double>(us) / 1000.0, WAKE_ON_INPUT);
}

// A pause ends the wait, which goes on on the changed clock; a closing tab
// runs the game to its end at once.
void WebHost::wait_until(Micros when) {
    // A pause (the countdown, a stage's frames) waits for no key.
    want_keys(WANTS_NOTHING);
    time_.wait_until(when, [this](Micros) {
        update_overlay();
        return !closing_ && !keys_.close_waiting();
    });
}

// ---------------------------------------------------------------- sound

void WebHost::sound(unsigned hz) {
    hz_ = hz;
    if (!time_.paused()) tone_.change(clock(), hz);
}

// The tone goes on underneath the mute, as in the window, so a tone that
// is sounding when the sound comes back is heard from where it has got to.
void WebHost::render_audio(float* out, int n, int rate) {
    tone_.render(out, n, rate, clock());
    if (!gain_) gain_.emplace(rate, mute_ ? 0 : volume_);
    gain_->set(mute_ ? 0 : volume_);
    gain_->apply(out, n);
}

void WebHost::set_volume(int volume) {
    volume_ = std::clamp(volume, 0, MAX_VOLUME);
    mute_ = false;  // a step of the volume is to be heard
    vorky_page_volume(volume_, 0);
    tell(describe_volume(volume_, false));
}

void WebHost::set_muted(bool muted) {
    mute_ = muted;
    vorky_page_volume(volume_, mute_ ? 1 : 0);
    tell(describe_volume(volume_, mute_));
}

}  // namespace platform::web

// ---------------------------------------------------------------- the page's calls

using platform::web::g_code_text;
using platform::web::g_host;
using platform::web::g_key_text;
using platform::web::is_modifier;

extern "C" {

EMSCRIPTEN_KEEPALIVE char* vorky_key_buffer() { return g_key_text; }
EMSCRIPTEN_KEEPALIVE char* vorky_code_buffer() { return g_code_text; }

// A key-down whose key and code are in the buffers above. Returns 0 when
// the key is the browser's, 1 when the game takes it, 2 for full screen and
// 3 for a screenshot (the page does those two).
EMSCRIPTEN_KEEPALIVE int vorky_key_down(int ctrl, int alt, int shift, int alt_graph, int repeat) {
    g_key_text[sizeof g_key_text - 1] = 0;
    g_code_text[sizeof g_code_text - 1] = 0;
    platform::web::BrowserKey key = platform::web::read_browser_key(
        g_key_text, g_code_text, {ctrl != 0, alt != 0, shift != 0, alt_graph != 0});
    if (key.for_browser) return 0;
    using Kind = platform::KeyAction::Kind;
    switch (key.action.kind) {
        case Kind::ToggleFullscreen: return 2;
        case Kind::Screenshot: return 3;
        default: break;
    }
    if (g_host == nullptr) return key.action.kind == Kind::None && key.typed.empty() ? 0 : 1;
    return g_host->take_key(key, is_modifier(g_key_text), repeat != 0) ? 1 : 0;
}

// The page's volume control (0-100) and mute button.
EMSCRIPTEN_KEEPALIVE void vorky_set_volume(int volume) {
    if (g_host != nullptr) g_host->set_volume(volume);
}

EMSCRIPTEN_KEEPALIVE void vorky_set_muted(int muted) {
    if (g_host != nullptr) g_host->set_muted(muted != 0);
}

// A key-up whose key and code are in the buffers: 1 when the game's host
// takes it (a steering key), else 0.
EMSCRIPTEN_KEEPALIVE int vorky_key_up() {
    g_key_text[sizeof g_key_text - 1] = 0;
    g_code_text[sizeof g_code_text - 1] = 0;
    if (g_host == nullptr) return 0;
    return g_host->key_up(platform::web::read_browser_key(g_key_text, g_code_text, {})) ? 1 : 0;
}

// One gamepad's shoulders, d-pad and triggers (0 to 1) as the two buttons.
EMSCRIPTEN_KEEPALIVE int vorky_pad_buttons(int left_shoulder, int right_shoulder, int dpad_left, int dpad_right,
                                           double left_trigger, double right_trigger) {
    platform::PadState pad;
    pad.left_shoulder = left_shoulder != 0;
    pad.right_shoulder = right_shoulder != 0;
    pad.dpad_left = dpad_left != 0;
    pad.dpad_right = dpad_right != 0;
    pad.left_trigger = left_trigger;
    pad.right_trigger = right_trigger;
    return platform::pad_buttons(pad);
}

// The buttons the page's gamepads hold: bit 0 left, bit 1 right.
EMSCRIPTEN_KEEPALIVE void vorky_gamepads(int buttons) {
    if (g_host != nullptr) g_host->gamepads(buttons);
}

EMSCRIPTEN_KEEPALIVE void vorky_pointer(int x, int y, int width, int height, int buttons) {
    if (g_host != nullptr) g_host->pointer(x, y, width, height, buttons);
}

EMSCRIPTEN_KEEPALIVE void vorky_touch(int x, int y, int width, int height, int buttons) {
    if (g_host != nullptr) g_host->touch(x, y, width, height, buttons);
}

EMSCRIPTEN_KEEPALIVE void vorky_refresh_interval(int us) {
    if (g_host != nullptr) g_host->set_refresh_interval(us);
}

EMSCRIPTEN_KEEPALIVE void vorky_canvas_resized(int width, int height) {
    if (g_host != nullptr) g_host->canvas_resized(width, height);
}

// How many times the game has read the mouse (a stage's frames); the
// browser's tests steer by it.
EMSCRIPTEN_KEEPALIVE double vorky_mouse_reads() { return g_host != nullptr ? static_cast<double>(g_host->mouse_reads()) : 0; }

EMSCRIPTEN_KEEPALIVE void vorky_set_mute(int mute) {
    if (g_host != nullptr) g_host->set_mute(mute != 0);
}

EMSCRIPTEN_KEEPALIVE void vorky_ghost_show(int on) {
    if (g_host != nullptr) g_host->show_ghost(on != 0);
}

// The page has put the recording to race in place; the line that says why
// it cannot be raced, or the empty one.
EMSCRIPTEN_KEEPALIVE const char* vorky_ghost_chosen() {
    static std::string said;
    said = g_host != nullptr ? g_host->ghost_chosen() : std::string{};
    return said.c_str();
}

EMSCRIPTEN_KEEPALIVE void vorky_focus_lost() {
    if (g_host != nullptr) g_host->focus_lost();
}

EMSCRIPTEN_KEEPALIVE void vorky_page_closing() {
    if (g_host != nullptr) g_host->page_closing();
}

EMSCRIPTEN_KEEPALIVE void vorky_render_audio(float* out, int n, int rate) {
    if (g_host != nullptr) g_host->render_audio(out, n, rate);
    else std::fill(out, out + n, 0.0f);
}

EMSCRIPTEN_KEEPALIVE float* vorky_audio_buffer(int n) {
    static float* buffer = nullptr;
    static int size = 0;
    if (n > size) {
        delete[] buffer;
        buffer = new float[static_cast<std::size_t>(n)];
        size = n;
    }
    return buffer;
}

}  // extern "C"

// Where the picture goes in an area of the given size (in the screen's
// pixels): x, y, width, height.
extern "C" EMSCRIPTEN_KEEPALIVE int* vorky_place_picture(int width, int height) {
    static int placed[4];
    const platform::Rect r = platform::web::place_on_page(width, height);
    placed[0] = r.x;
    placed[1] = r.y;
    placed[2] = r.w;
    placed[3] = r.h;
    return placed;
}
