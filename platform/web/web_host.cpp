#include "platform/web/web_host.h"

#include <algorithm>
#include <utility>

#include "platform/cp437.h"
#include "platform/shared/icon.h"
#include "platform/shared/picture_changes.h"
#include "platform/web/screen_words.h"

namespace platform::web {
namespace {

// Timers wake a little late, nested ones no sooner than 4 ms: a sleep rides
// on one only for its part beyond this, and yields for the rest.
constexpr Micros TIMER_MARGIN_US = 6000;

// The pause's message over the picture, which says how to go on (the page
// says it in its own words too).
constexpr const char* PAUSED = "paused: a key or a click goes on";

// 0xAARRGGBB as the canvas's bytes R, G, B, A.
std::uint32_t to_canvas(std::uint32_t p) { return (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16); }

}  // namespace

WebHost::WebHost(Page& page, bool mute, TextLook text, Palette palette, int volume)
    : page_(page),
      picture_(std::make_unique<Picture>()),
      next_picture_(std::make_unique<Picture>()),
      shown_(std::make_unique<Picture>()),
      text_(text),
      colours_(palette_colours(palette)),
      mute_(mute),
      volume_(volume) {
    start_ = page_.clock();
    picture_->fill(0);  // differs from every colour, so the first frame is drawn whole
    shown_->fill(0);
    overlay_.add(messages_);
    page_.start(*this);
    page_.show_volume(volume_, mute_);
    Icon icon = draw_icon();
    for (auto& p : icon) p = to_canvas(p);
    page_.set_icon(icon.data(), ICON_SIZE);
}

WebHost::~WebHost() {
    if (replay_ != nullptr) replay_->told = nullptr;
    page_.stop();
}

Micros WebHost::clock() const { return page_.clock() - start_; }

void WebHost::finish(int code) { page_.finish(code); }

void WebHost::set_title(const std::string& title) { page_.set_title(title); }

void WebHost::set_look(Look look) {
    scaler_.set_look(look);
    if (drawn_) put({0, 0, shown_->width(), shown_->height()});
}

void WebHost::set_language(const std::string& code) {
    if (auto language = language_named(code)) language_ = *language;
    page_.set_language(code);
}

void WebHost::offer_recording(const std::string& file) { page_.offer_recording(file); }

void WebHost::set_ghost(GhostSource* source, bool on, std::function<std::string()> chosen) {
    ghost_ = Ghost(source, on);
    ghost_chosen_ = std::move(chosen);
    page_.offer_ghost(ghost_.on());
}

void WebHost::show_ghost(bool on) { ghost_.set_on(on); }

void WebHost::set_replay(ReplayControls* controls) {
    if (replay_ != nullptr) replay_->told = nullptr;
    replay_ = controls;
    if (replay_ == nullptr) return;
    replay_->told = [this](const std::string& note, bool paused) { replay_told(note, paused); };
    page_.offer_replay();
}

void WebHost::replay_control(ReplayControl control) {
    if (replay_ != nullptr && !closing_) replay_->press(control);
}

void WebHost::replay_told(const std::string& note, bool paused) {
    page_.replay_paused(paused);
    messages_.set_lasting(paused ? "paused" : "");
    if (note.empty()) update_overlay();
    else tell(note);
}

void WebHost::stage_splits(const std::vector<std::string>& lines) {
    splits_.set(lines);
    std::string text;
    for (const std::string& line : lines) text += cp437::to_utf8(line) + "\n";
    splits_shown_ = !lines.empty();
    page_.show_splits(text);
}

// ---------------------------------------------------------------- keys

void WebHost::pause() {
    if (!time_.pause()) return;
    tone_.change(clock(), time_.card_hz(hz_));
    page_.set_paused(true);
    messages_.set_lasting(PAUSED);
    update_overlay();
}

void WebHost::resume() {
    if (!time_.resume()) return;
    tone_.change(clock(), time_.card_hz(hz_));
    page_.set_paused(false);
    messages_.set_lasting("");
    update_overlay();
}

void WebHost::set_controls(const Controls& controls) {
    controls_ = controls;
    steering_ = SteeringKeys(controls.keys);
    buttons_.set_sticky(controls.sticky);
}

bool WebHost::steering_key(const BrowserKey& key, bool down) {
    if (!controls_.steer_keys || !steering_.take(steering_.which(key.press), down, graphics_)) return false;
    hold(ButtonSource::Keys, steering_.held());
    return true;
}

bool WebHost::key_up(const BrowserKey& key) { return !closing_ && steering_key(key, false); }

bool WebHost::take_key(const BrowserKey& key, bool repeat) {
    if (closing_) return true;
    // A replay's keys are its controls; nobody steers it.
    if (replay_ != nullptr && key.replay) {
        if (!repeat || repeats(*key.replay)) replay_->press(*key.replay);
        return true;
    }
    if (steering_key(key, true)) return true;
    if (time_.paused()) {
        // The page's own keys and Ctrl-Break act as ever.
        switch (key.action.kind) {
            case KeyAction::Kind::None:
            case KeyAction::Kind::Bytes:
            case KeyAction::Kind::Pause:
                if (key.modifier) return false;
                if (!repeat) resume();
                return true;
            default: break;
        }
    }
    switch (key.action.kind) {
        case KeyAction::Kind::Pause:
            if (!repeat) pause();
            return true;
        case KeyAction::Kind::Bytes:
            for (int i = 0; i < key.action.count; ++i) keys_.push({KeyEvent::Kind::Byte, key.action.bytes[i]});
            return true;
        case KeyAction::Kind::Break: keys_.push({KeyEvent::Kind::Break, 0}); return true;
        case KeyAction::Kind::Mute:
            if (!repeat) set_muted(!mute_);
            return true;
        case KeyAction::Kind::Quieter: set_volume(quieter(volume_)); return true;
        case KeyAction::Kind::Louder: set_volume(louder(volume_)); return true;
        case KeyAction::Kind::ToggleGhost:
            if (!repeat && ghost_.available()) page_.ghost_shown(ghost_.toggle());
            return true;
        default: break;
    }
    for (char byte : key.typed) keys_.push({KeyEvent::Kind::Byte, static_cast<std::uint8_t>(byte)});
    return !key.typed.empty();
}

void WebHost::page_closing() {
    if (closing_) return;
    closing_ = true;
    keys_.push({KeyEvent::Kind::Close, 0});
}

void WebHost::want_keys(int what, const std::string& keys, const std::string& meanings) {
    if (what == wanted_ && keys == wanted_keys_) return;
    wanted_ = what;
    wanted_keys_ = keys;
    page_.wants(what, keys, meanings);
}

KeyEvent WebHost::next_key() {
    if (key_use_ == KeyUse::Line) want_keys(WANTS_LINE);
    else want_keys(WANTS_KEYS, offered_keys(screen_keys_), key_words(screen_keys_, language_, row_languages_));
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
    // The page holds the pointer itself: a press only ever resumes or steers.
    if (buttons_.hold(source, bits, {time_.paused(), false}) == Press::Resumes) resume();
}

// Each stage's start resets the mouse: no button is latched into it.
bool WebHost::mouse_reset() {
    buttons_.unlatch();
    return true;
}

void WebHost::focus_lost() {
    buttons_.clear();
    // (A replay, which nobody steers, goes on.)
    if (graphics_ && replay_ == nullptr) pause();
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
    if (written.w > 0 && written.h > 0) page_.present(canvas_pixels_.data(), canvas_w_, written);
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
    splits_.observe(frame);
    if (splits_shown_ && splits_.lines().empty()) {
        splits_shown_ = false;
        page_.show_splits({});
    }
    const bool graphics = frame.graphics != nullptr;
    if (graphics != graphics_) {
        // During a stage the canvas holds the pointer; the text screens let go.
        page_.set_graphics(graphics);
        graphics_ = graphics;
    }
    // The text screen's words go to the page's screen reader when they
    // change, whatever the pace shows; a stage's frames are no words.
    if (!graphics && frame.text != nullptr) {
        std::string words = screen_words(*frame.text);
        if (words != words_) {
            words_ = std::move(words);
            page_.screen_words(words_);
        }
    }
    if (reason == ShowReason::KeyWait && !graphics) screen_keys_ = offered(*frame.text);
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
        page_.wait(static_cast<double>(us - TIMER_MARGIN_US) / 1000.0, 0);
    } else {
        // The browser paints and takes in its events; back at once.
        page_.wait(-1.0, WAKE_AT_ONCE);
    }
}

void WebHost::sleep_for_input(Micros us) { page_.wait(static_cast<double>(us) / 1000.0, WAKE_ON_INPUT); }

// A pause ends the wait, which goes on on the changed clock; a closing tab
// runs the game to its end at once.
void WebHost::wait_until(Micros when) {
    // A pause (the countdown, a stage's frames) waits for no key.
    want_keys(WANTS_NOTHING);
    time_.wait_until(when, [this](Micros) {
        update_overlay();
        // A replay's control is carried out at once, by the replay.
        return !closing_ && !keys_.close_waiting() && (replay_ == nullptr || !replay_->pending());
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
    page_.show_volume(volume_, false);
    tell(describe_volume(volume_, false));
}

void WebHost::set_muted(bool muted) {
    mute_ = muted;
    page_.show_volume(volume_, mute_);
    tell(describe_volume(volume_, mute_));
}

}  // namespace platform::web
