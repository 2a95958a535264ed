// The window's controls around the game: the Pause key and the lost focus,
// the pointer held during a stage and let go with Ctrl+F10, the speed
// keys Ctrl+F11 and Ctrl+F12, and a replay's keys; what they say goes to
// the title bar and over the picture.

#include "platform/sdl/window_host.h"
#include "platform/shared/delay_unit.h"

namespace platform::sdl {

namespace {

// Keys that are only held with others: pressing one is not "the next key".
bool is_modifier(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_LCTRL:
        case SDLK_RCTRL:
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
        case SDLK_LALT:
        case SDLK_RALT:
        case SDLK_LGUI:
        case SDLK_RGUI:
        case SDLK_MODE:
        case SDLK_CAPSLOCK:
        case SDLK_NUMLOCKCLEAR:
        case SDLK_SCROLLLOCK: return true;
        default: return false;
    }
}

std::int16_t buttons_of(Uint32 sdl_mask) {
    return static_cast<std::int16_t>(((sdl_mask & SDL_BUTTON_LMASK) ? 1 : 0) | ((sdl_mask & SDL_BUTTON_RMASK) ? 2 : 0) |
                                     ((sdl_mask & SDL_BUTTON_MMASK) ? 4 : 0));
}

}  // namespace

void WindowHost::pause(PauseReason reason) {
    if (paused()) return;
    pause_ = reason;
    time_.pause();
    card_hz_ = time_.card_hz(hz_);
    if (sound_) sound_->set(card_hz_);
    update_title_state();
}

void WindowHost::resume() {
    if (!paused()) return;
    pause_ = PauseReason::None;
    time_.resume();
    card_hz_ = time_.card_hz(hz_);
    if (sound_) sound_->set(card_hz_);
    update_title_state();
}

bool WindowHost::key_resumes(const SDL_KeyboardEvent& event, const KeyAction& action) {
    // The window's own keys and Ctrl-Break act as ever; a key held down
    // repeats the press that paused.
    switch (action.kind) {
        case KeyAction::Kind::None:
        case KeyAction::Kind::Bytes:
        case KeyAction::Kind::Pause: break;
        default: return false;
    }
    if (is_modifier(event.keysym.sym)) return false;
    if (event.repeat) return true;
    // Away from the window nothing resumes; the keys of a paused game are
    // swallowed until it comes back.
    if (has_focus_) resume();
    return true;
}

void WindowHost::check_buttons() {
    if (!has_focus_) return;
    const Uint32 known = SDL_GetMouseState(nullptr, nullptr);
    int x = 0, y = 0;
    const Uint32 real = SDL_GetGlobalMouseState(&x, &y);
    if (known != real) buttons_stale_ = true;
    if (buttons_stale_) {
        set_held(ButtonSource::Mouse, buttons_of(real));
    }
    // Agreed, and no release can go astray: nothing held, or the window
    // holds the pointer and has the focus.
    if (known == real && (real == 0 || grabbed_)) {
        check_buttons_ = false;
        buttons_stale_ = false;
    }
}

void WindowHost::hold_pointer(bool hold) {
    if (hold == grabbed_) return;
    grabbed_ = hold;
    SDL_SetWindowGrab(window_, hold ? SDL_TRUE : SDL_FALSE);
    // A button held while the pointer goes free can be released over
    // another window.
    if (!hold) check_buttons_ = true;
    // A pointer let go is seen, so that it can find the window's close
    // button; over a stage it is hidden.
    SDL_ShowCursor(!hold && in_stage_ ? SDL_ENABLE : SDL_DISABLE);
    update_title_state();
}

void WindowHost::release_pointer() {
    if (!in_stage_ || !grabbed_) return;
    pointer_released_ = true;
    hold_pointer(false);
    messages_.note("mouse released; a click takes it back", clock());
}

void WindowHost::change_delay_unit(Micros unit) {
    time_.set_unit(unit);
    tell(describe_delay_unit(unit));
}

void WindowHost::tell(const std::string& note) {
    title_.note(note, clock());
    messages_.note(note, clock());
    screen_->update_overlay(clock());
}

void WindowHost::toggle_ghost() {
    if (!ghost_.available()) {
        title_.note("no ghost: no kept run yet", clock());
        return;
    }
    title_.note(ghost_.toggle() ? "ghost shown" : "ghost hidden", clock());
}

bool WindowHost::replay_key(const SDL_KeyboardEvent& event) {
    if (replay_ == nullptr) return false;
    const auto control = replay_control(key_press(event.keysym.sym, event.keysym.mod));
    if (!control) return false;
    if (!event.repeat || repeats(*control)) replay_->press(*control);
    text_is_key_ = true;  // the space it types is the control's
    key_time_ = event.timestamp;
    return true;
}

void WindowHost::replay_told(const std::string& note, bool paused) {
    replay_paused_ = paused;
    update_title_state();
    if (note.empty()) {
        screen_->update_overlay(clock());
        return;
    }
    tell(note);
}

void WindowHost::update_title_state() {
    // Over the picture the pause shows for as long as it lasts; the hint
    // of the held pointer stays in the title bar alone.
    const bool stopped = paused() || replay_paused_;
    messages_.set_lasting(stopped ? "paused" : "");
    if (stopped) {
        title_.set_state("paused");
    } else if (grabbed_) {
        title_.set_state("Ctrl+F10 releases the mouse");
    } else {
        title_.set_state("");
    }
}

}  // namespace platform::sdl
