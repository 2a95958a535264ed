// The keys the window keeps for itself, and what they ask of it: full
// screen and back, a screenshot, the volume and the mute, and the window's
// pixels drawn anew; the slow ones carried out where the game waits, so
// that their cost hides in a pause.
// The game's own keys go on to the key queue.

#include <algorithm>

#include "platform/sdl/window_host.h"
#include "platform/shared/delay_unit.h"
#include "platform/shared/screenshot_file.h"

namespace platform::sdl {
namespace {

// Full screen, and then the window's pixels drawn anew, each wait at most
// this long for a pause that can hide their cost.
constexpr Micros TOGGLE_PATIENCE_US = 250000;
// The least pause in which a redraw of the window goes on by a band or more.
constexpr Micros REDRAW_STEP_US = 4000;

bool is_printable(SDL_Keycode sym) { return sym >= 32 && sym < 127; }

}  // namespace

void WindowHost::type_missing_text() {
    if (const auto byte = missing_text_.take()) keys_.push({KeyEvent::Kind::Byte, *byte});
}

void WindowHost::handle_key(const SDL_KeyboardEvent& event) {
    // The key before this one, whose text would have come by now.
    type_missing_text();
    const SDL_Keysym& key = event.keysym;
    KeyAction action = translate_key(key.sym, key.mod);
    key_time_ = event.timestamp;
    if (paused() && key_resumes(event, action)) {
        // Its text, if any, goes with it.
        text_is_key_ = true;
        return;
    }
    text_is_key_ = action.kind != KeyAction::Kind::None && is_printable(key.sym);
    switch (action.kind) {
        case KeyAction::Kind::None: missing_text_.key_down(key.sym, key.mod); break;
        case KeyAction::Kind::Bytes:
            for (int i = 0; i < action.count; ++i) keys_.push({KeyEvent::Kind::Byte, action.bytes[i]});
            break;
        case KeyAction::Kind::Break: keys_.push({KeyEvent::Kind::Break, 0}); break;
        // Done at the next wait, where the time they take is part of
        // a pause and not added to it.
        case KeyAction::Kind::ToggleFullscreen:
            if (!event.repeat) {
                toggle_requested_ = !toggle_requested_;
                toggle_since_ = clock();
            }
            break;
        case KeyAction::Kind::Screenshot:
            if (!event.repeat) ++screenshots_requested_;
            break;
        case KeyAction::Kind::Pause:
            if (!event.repeat) pause(PauseReason::Key);
            break;
        case KeyAction::Kind::ReleaseMouse: release_pointer(); break;
        case KeyAction::Kind::LongerUnit: change_delay_unit(longer_delay_unit(time_.unit())); break;
        case KeyAction::Kind::ShorterUnit: change_delay_unit(shorter_delay_unit(time_.unit())); break;
        case KeyAction::Kind::Mute:
            if (!event.repeat) toggle_mute();
            break;
        case KeyAction::Kind::Quieter: change_volume(quieter(volume_)); break;
        case KeyAction::Kind::Louder: change_volume(louder(volume_)); break;
        case KeyAction::Kind::ToggleGhost:
            if (!event.repeat) toggle_ghost();
            break;
    }
}

void WindowHost::carry_out_requests(Micros time_left) {
    while (screenshots_requested_ > 0) {
        --screenshots_requested_;
        save_screenshot();
    }
    // Changing to full screen and back waits for the window manager; it
    // waits for a pause long enough to hide it, or not much longer.
    if (toggle_requested_ && (time_left >= toggle_cost_ || clock() - toggle_since_ >= TOGGLE_PATIENCE_US)) {
        toggle_requested_ = false;
        const Micros start = clock();
        toggle_fullscreen();
        toggle_cost_ = std::max<Micros>(clock() - start, 1000);
        pump();
        time_left -= clock() - start;
    }
    // The window's pixels at its new size, band by band in the pauses: a
    // whole picture costs more than a pause between frames. One that waited
    // too long is finished at once.
    if (screen_->whole_pending()) {
        const bool overdue = clock() - redraw_since_ >= TOGGLE_PATIENCE_US;
        if (overdue) {
            screen_->redraw_whole();
        } else if (time_left >= REDRAW_STEP_US) {
            screen_->redraw_whole([this] { return clock(); }, time_left - REDRAW_STEP_US / 2);
        }
    }
}

void WindowHost::toggle_fullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    if (!full) SDL_GetWindowSize(window_, &windowed_w_, &windowed_h_);
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Back in a window, the size it had; a desktop without a window manager
    // would otherwise leave SDL believing it is as large as the screen.
    if (full && windowed_w_ > 0) SDL_SetWindowSize(window_, windowed_w_, windowed_h_);
    redraw_ = true;
    redraw_since_ = clock();
}

void WindowHost::save_screenshot() {
    std::error_code why;
    Size size;
    const auto pixels = screen_->picture_at_four_to_three(size);
    auto saved = save_numbered_png(screenshot_folder_, "vorky", screenshot_next_, size.w, size.h, pixels, &why);
    if (saved) {
        tell(saved->filename().string() + " saved");
        return;
    }
    const std::string folder =
        screenshot_folder_ == "." ? std::string("the current folder") : "'" + screenshot_folder_.string() + "'";
    err_ << "vorky: could not save a screenshot in " << folder << ": "
         << (why == std::errc::file_exists ? std::string("vorky-0001.png to vorky-9999.png are all taken")
                                           : why.message())
         << '\n';
    tell("screenshot not saved");
}

}  // namespace platform::sdl
