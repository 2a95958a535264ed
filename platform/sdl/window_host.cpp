#include "platform/sdl/window_host.h"

#include <time.h>

#include <cstdlib>
#include <string>

#include "platform/sdl/window_open.h"
#include "platform/sdl/window_x11.h"
#include "platform/shared/palette.h"
#include "platform/shared/window_size.h"

namespace platform::sdl {

WindowHost::WindowHost(const Options& options, std::ostream& err)
    : err_(err),
      start_(std::chrono::steady_clock::now()),
      time_(pacer_clock_, pacer_, options.delay_unit),
      title_(options.title),
      volume_(options.volume),
      muted_(options.mute),
      grab_in_graphics_(options.grab_in_graphics),
      steer_keys_(options.controls.steer_keys),
      steering_(options.controls.keys),
      pad_choice_(options.controls.pad),
      choices_(options.choices),
      screenshot_folder_(options.screenshot_folder),
      ghost_(options.ghost, options.ghost_on),
      replay_(options.replay) {
    trace_first_frame_ = std::getenv("VORKY_TRACE_FIRST_FRAME") != nullptr;
    opened_ = open_sdl_window(options, err_);
    window_ = opened_.window;
    windowed_w_ = opened_.windowed_w;
    windowed_h_ = opened_.windowed_h;
    missing_text_ = MissingText(!opened_.text_sure);
    try {
        screen_ = std::make_unique<WindowScreen>(window_, options.text, palette_colours(options.palette),
                                                 options.scaling, options.look);
        screen_->add_layer(messages_);
        screen_->add_layer(splits_);
        screen_->set_ghost(&ghost_);
    } catch (...) {
        // No destructor runs for a host that was never made.
        SDL_DestroyWindow(window_);
        SDL_Quit();
        throw;
    }
    // The window is finished, and the sound card and the gamepads are
    // looked for, after the first picture is shown: finding a card can take
    // a tenth of a second, finding pads reads the system's list of devices,
    // and the first tone and the first read of the buttons are far off.
    sound_wanted_ = !options.mute;
    if (replay_ != nullptr) replay_->told = [this](const std::string& note, bool paused) { replay_told(note, paused); };
    buttons_.set_sticky(options.controls.sticky);
    tell_choices();
}

WindowHost::~WindowHost() {
    if (replay_ != nullptr) replay_->told = nullptr;
    tell_choices();
    pads_.reset();
    sound_.reset();
    screen_.reset();
    // A window another client destroyed is left as it is, and SDL with it:
    // taking it down, SDL would ask the X server for the gone window's state,
    // read an answer that never came (what its stack held) as "mapped", and
    // wait for ever for the window to be unmapped. The process ends next.
    if (window_gone_) return;
    SDL_DestroyWindow(window_);
    SDL_Quit();
}

void WindowHost::open_sound() {
    if (!sound_wanted_) return;
    sound_wanted_ = false;
    if (sound_) return;  // the mute key opened it already
    sound_ = WindowSound::open(err_, muted_ ? 0 : volume_);
    if (sound_) sound_->set(card_hz_);
}

void WindowHost::finish_window() {
    if (finished_) return;
    finished_ = true;
    finish_sdl_window(opened_);
    if (opened_.refresh_interval > 0) pacer_.set_refresh_interval(opened_.refresh_interval);
}

void WindowHost::open_pads() {
    if (!pads_) pads_ = std::make_unique<WindowPads>();
}

int WindowHost::audio_rate() {
    open_sound();
    return sound_ ? sound_->rate() : 0;
}

Micros WindowHost::clock() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_).count();
}

// ---------------------------------------------------------------- events

void WindowHost::pump() {
    if (pads_) pads_->update(clock(), false);
    SDL_Event event;
    if (pacer_.presents() > 0) {
        while (SDL_PollEvent(&event)) handle(event);
    } else {
        // Until the first picture is shown the display server's events wait
        // (the window's opening brought many, and reading them would keep
        // the picture waiting); those in SDL's queue already are taken.
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) handle(event);
    }
    type_missing_text();
    for (Interrupt signal; (signal = SessionSignals::take()) != Interrupt::None;)
        keys_.push({signal == Interrupt::Break ? KeyEvent::Kind::Break : KeyEvent::Kind::Close, 0});
    if (check_buttons_) check_buttons();
    if (redraw_) {
        redraw_ = false;
        screen_->refresh();
        if (screen_->whole_pending()) redraw_since_ = clock();
    }
    screen_->update_overlay(clock());
    std::string title = title_.text(clock());
    if (title != shown_title_) {
        set_window_title(window_, title);
        shown_title_ = std::move(title);
    }
}

void WindowHost::handle_window_event(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            buttons_.clear();
            has_focus_ = false;
            // Away from the window a stage cannot be driven.
            if (in_stage_ && grab_in_graphics_ && !paused()) pause(PauseReason::Focus);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            has_focus_ = true;
            check_buttons_ = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED: redraw_ = true; break;
        default: break;
    }
}

void WindowHost::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: keys_.push({KeyEvent::Kind::Close, 0}); break;
        case SDL_WINDOWEVENT: handle_window_event(event.window); break;
        case SDL_SYSWMEVENT:
            // Destroyed by another client, the window is closed all the same.
            if (window_destroyed(event)) {
                window_gone_ = true;
                keys_.push({KeyEvent::Kind::Close, 0});
            }
            break;
        case SDL_KEYDOWN:
            if (!replay_key(event.key) && !steering_key(event.key)) handle_key(event.key);
            break;
        case SDL_KEYUP: steering_key(event.key); break;
        case SDL_TEXTINPUT: {
            missing_text_.text_came();
            // The text of a key that gave its own bytes comes with the key,
            // within the same moment.
            if (text_is_key_ && event.text.timestamp - key_time_ <= 10) {
                text_is_key_ = false;
                break;
            }
            text_is_key_ = false;
            for (char byte : text_to_cp437(event.text.text)) {
                keys_.push({KeyEvent::Kind::Byte, static_cast<std::uint8_t>(byte)});
            }
            break;
        }
        case SDL_MOUSEMOTION:
            mouse_x_ = event.motion.x;
            mouse_y_ = event.motion.y;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            mouse_x_ = event.button.x;
            mouse_y_ = event.button.y;
            std::int16_t bit = event.button.button == SDL_BUTTON_LEFT     ? 1
                               : event.button.button == SDL_BUTTON_RIGHT  ? 2
                               : event.button.button == SDL_BUTTON_MIDDLE ? 4
                                                                          : 0;
            const std::int16_t mouse = buttons_.of(ButtonSource::Mouse);
            set_held(ButtonSource::Mouse,
                     static_cast<std::int16_t>(event.type == SDL_MOUSEBUTTONDOWN ? mouse | bit : mouse & ~bit));
            break;
        }
        default:
            if (pads_ && pads_->handle(event)) set_held(ButtonSource::Pad, pads_->held(pad_choice_));
            break;
    }
}

// ---------------------------------------------------------------- screen

void WindowHost::present(const Frame& frame, bool cursor_on) {
    screen_->show(frame, cursor_on, clock());
    if (trace_first_frame_ && pacer_.presents() == 0) {
        timespec real{};
        clock_gettime(CLOCK_REALTIME, &real);
        err_ << "vorky: first frame shown at " << (static_cast<long long>(real.tv_sec) * 1000000 + real.tv_nsec / 1000)
             << " us\n";
    }
    finish_window();
    open_sound();
    open_pads();
}

void WindowHost::show(const Frame& frame, ShowReason reason) {
    pump();
    const bool graphics = frame.graphics != nullptr;
    if (graphics != in_stage_) {
        in_stage_ = graphics;
        pointer_released_ = false;
    }
    // In graphics mode the mouse steers, and a click must not fall on
    // another window, until the player lets go of the pointer; a replay,
    // where nobody steers, leaves it free.
    hold_pointer(in_stage_ && grab_in_graphics_ && !pointer_released_);
    // Every pause counts for the ghost's frame, shown on the screen or not.
    ghost_.observe(frame, reason);
    splits_.observe(frame);
    pacer_.show(frame, reason);
}

void WindowHost::stage_splits(const std::vector<std::string>& lines) { splits_.set(lines); }

// ---------------------------------------------------------------- time

void WindowHost::sleep(Micros us) {
    timespec ts{static_cast<time_t>(us / 1000000), static_cast<long>(us % 1000000) * 1000};
    // A signal ends the sleep early; the pacer looks again.
    nanosleep(&ts, nullptr);
}

// Asleep in the event wait until a key, a frame or a blink is due.
void WindowHost::sleep_for_input(Micros us) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>((us + 999) / 1000))) handle(event);
}

Micros WindowHost::now() {
    pump();
    return time_.now();
}

// A pause or a new delay unit ends the wait, which goes on on the changed
// clock; a closed window ends the program right after this pause.
void WindowHost::wait_until(Micros when) {
    time_.wait_until(when, [this](Micros time_left) {
        pump();
        carry_out_requests(time_left);
        // A replay's control is carried out at once, by the replay.
        return !keys_.close_waiting() && (replay_ == nullptr || !replay_->pending());
    });
}

KeyEvent WindowHost::next_key() {
    pacer_.wait_for_key([this](Micros time_left) {
        pump();
        carry_out_requests(time_left);
        return !keys_.empty();
    });
    return *keys_.pop();
}

Interrupt WindowHost::poll_interrupt() {
    pump();
    return keys_.take_interrupt();
}

// ---------------------------------------------------------------- mouse, sound

// Each stage's start resets the mouse: no button is latched into it.
bool WindowHost::mouse_reset() {
    buttons_.unlatch();
    return true;
}

MouseState WindowHost::mouse_read() {
    // The gamepads as they are at this read.
    open_pads();
    pads_->update(clock(), true);
    pump();
    int x = 0, y = 0;
    window_to_surface(screen_->placement_in_window(), mouse_x_, mouse_y_, x, y);
    MouseState state;
    state.x = static_cast<std::int16_t>(x);
    state.y = static_cast<std::int16_t>(y);
    state.buttons = buttons_.game();
    return state;
}

void WindowHost::sound(unsigned hz) {
    hz_ = hz;
    card_hz_ = time_.card_hz(hz);
    open_sound();
    if (sound_) sound_->set(card_hz_);
}

void WindowHost::nosound() { sound(0); }

std::unique_ptr<Host> open_window(const Options& options, std::ostream& err) {
    return std::make_unique<WindowHost>(options, err);
}

}  // namespace platform::sdl
