#include "platform/sdl/window_host.h"

#include <dlfcn.h>
#include <langinfo.h>
#include <sys/prctl.h>
#include <time.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/shared/delay_unit.h"
#include "platform/shared/icon.h"
#include "platform/shared/palette.h"
#include "platform/shared/screenshot_file.h"
#include "platform/shared/window_size.h"

namespace platform::sdl {
namespace {

// Full screen, and then the window's pixels drawn anew, each wait at most
// this long for a pause that can hide their cost.
constexpr Micros TOGGLE_PATIENCE_US = 250000;
// The least pause in which a redraw of the window goes on by a band or more.
constexpr Micros REDRAW_STEP_US = 4000;

bool is_printable(SDL_Keycode sym) { return sym >= 32 && sym < 127; }

// Xlib converts a title by the C library's character type; a title beyond
// ASCII ("Vorky — paused") needs a UTF-8 one, or the window manager, which
// reads the UTF-8 title, never sees the change.
void set_window_title(SDL_Window* window, const std::string& title) {
    const bool ascii = std::all_of(title.begin(), title.end(), [](char c) { return (c & 0x80) == 0; });
    const char* current = ascii ? nullptr : std::setlocale(LC_CTYPE, nullptr);
    const std::string saved = current != nullptr ? current : "";
    const bool switched = !ascii && std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
    SDL_SetWindowTitle(window, title.c_str());
    if (switched) std::setlocale(LC_CTYPE, saved.c_str());
}

// With no display to find, SDL falls back to a video driver that shows
// nothing; the game would then wait unseen for keys that cannot come. Such a
// driver is used only when SDL_VIDEODRIVER names it.
bool shows_nothing(std::string_view driver) { return driver == "offscreen" || driver == "dummy"; }

bool asked_for(std::string_view driver) {
    const char* wanted = std::getenv("SDL_VIDEODRIVER");
    if (wanted == nullptr) return false;
    std::string_view list = wanted;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        if (list.substr(0, comma) == driver) return true;
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    }
    return false;
}

// Xlib ends the process with exit code 1 when the X server goes away, from
// deep inside SDL. That is the session ending: the program ends as a closed
// window ends it. Xlib is SDL's, loaded at run time, and reached the same way.
void (*g_session_lost)() = nullptr;
extern "C" int on_lost_x_server(void*) {
    if (g_session_lost != nullptr) g_session_lost();
    session_lost();
}

// A request the X server refused (say, an event sent to a window that a
// window manager has just let go of) is Xlib's cue to end the process with
// exit code 1 as well. Nothing the game does depends on such a request, so
// it is let pass and the game goes on.
extern "C" int on_refused_x_request(void*, void*) { return 0; }

void watch_x_server() {
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (xlib == nullptr) return;
    using IoErrorHandler = int (*)(void*);
    if (auto set = reinterpret_cast<IoErrorHandler (*)(IoErrorHandler)>(dlsym(xlib, "XSetIOErrorHandler")))
        set(on_lost_x_server);
    using ErrorHandler = int (*)(void*, void*);
    if (auto set = reinterpret_cast<ErrorHandler (*)(ErrorHandler)>(dlsym(xlib, "XSetErrorHandler")))
        set(on_refused_x_request);
    dlclose(xlib);  // SDL keeps it loaded
}

}  // namespace

WindowHost::WindowHost(const Options& options, std::ostream& err)
    : err_(err),
      start_(std::chrono::steady_clock::now()),
      game_clock_(options.delay_unit),
      title_(options.title),
      volume_(options.volume),
      muted_(options.mute),
      grab_in_graphics_(options.grab_in_graphics),
      screenshot_folder_(options.screenshot_folder) {
    trace_first_frame_ = std::getenv("VORKY_TRACE_FIRST_FRAME") != nullptr;

    // Ctrl-C is Ctrl-Break here, not a request to quit.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window's own pixels in shared memory rather than a texture (see
    // window_screen.h).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, "Vorky");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Vorky");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");

    // Without its runtime folder no Wayland compositor can be reached, and
    // trying only puts a complaint of the library's on stderr.
    if (std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr &&
        std::getenv("XDG_RUNTIME_DIR") == nullptr)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm,offscreen");
    // The desktop's character set, so that SDL can give the window manager
    // a title in UTF-8 ("Vorky — replay"); in the C locale it cannot, so
    // where the desktop's is not UTF-8 the C library's own UTF-8 serves.
    std::setlocale(LC_CTYPE, "");
    if (std::string_view(nl_langinfo(CODESET)) != "UTF-8") std::setlocale(LC_CTYPE, "C.UTF-8");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) throw NoDisplay(SDL_GetError());
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && shows_nothing(driver) && !asked_for(driver)) {
        const std::string why = std::string("neither DISPLAY nor WAYLAND_DISPLAY leads to one; SDL's ") + driver +
                                " driver would show nothing";
        SDL_Quit();
        throw NoDisplay(why);
    }
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::string_view(driver) == "x11") {
        g_session_lost = options.session_lost;
        watch_x_server();
    }

    // A driver that shows nothing (the tests' offscreen one) has no desktop to fit.
    const bool desktop = !shows_nothing(SDL_GetCurrentVideoDriver());
    SDL_Rect usable{0, 0, PICTURE_WIDTH * 2, PICTURE_HEIGHT * 2};
    const bool usable_known = desktop && SDL_GetDisplayUsableBounds(0, &usable) == 0;
    int scale = options.scale;
    if (scale <= 0) {
        scale = default_scale(usable.w, usable.h);
    } else if (usable_known) {
        scale = fitting_scale(options.scale, usable.w, usable.h);
        if (scale != options.scale) {
            err_ << "vorky: --scale " << options.scale << " does not fit the desktop (" << usable.w << "x" << usable.h
                 << "); the window takes scale " << scale << '\n';
        }
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               PICTURE_WIDTH * scale, PICTURE_HEIGHT * scale, flags);
    if (window_ == nullptr) {
        std::string why = SDL_GetError();
        SDL_Quit();
        throw NoDisplay(why);
    }
    // Below one picture at scale 1 the text cannot be read.
    SDL_SetWindowMinimumSize(window_, PICTURE_WIDTH, PICTURE_HEIGHT);
    // Wholly on the desktop, its frame included.
    Borders frame;
    if (usable_known && !options.fullscreen &&
        SDL_GetWindowBordersSize(window_, &frame.top, &frame.left, &frame.bottom, &frame.right) == 0) {
        int x = 0, y = 0;
        place_window({usable.x, usable.y, usable.w, usable.h}, {PICTURE_WIDTH * scale, PICTURE_HEIGHT * scale}, frame,
                     x, y);
        SDL_SetWindowPosition(window_, x, y);
    }
    windowed_w_ = PICTURE_WIDTH * scale;
    windowed_h_ = PICTURE_HEIGHT * scale;
    try {
        screen_ = std::make_unique<WindowScreen>(window_, options.text, palette_colours(options.palette),
                                                 options.scaling);
        screen_->add_layer(messages_);
    } catch (const NoDisplay&) {
        SDL_DestroyWindow(window_);
        SDL_Quit();
        throw;
    }

    Icon icon = draw_icon();
    if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            icon.data(), ICON_SIZE, ICON_SIZE, 32, ICON_SIZE * 4, SDL_PIXELFORMAT_ARGB8888)) {
        SDL_SetWindowIcon(window_, surface);
        SDL_FreeSurface(surface);
    }
    SDL_ShowCursor(SDL_DISABLE);

    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) {
        pacer_.set_refresh_interval(1000000 / mode.refresh_rate);
    }

    // Short pauses are slept precisely.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);

    if (!options.mute) sound_ = WindowSound::open(err_, volume_);
    screen_->redraw_whole();
}

WindowHost::~WindowHost() {
    sound_.reset();
    screen_.reset();
    SDL_DestroyWindow(window_);
    SDL_Quit();
}

int WindowHost::audio_rate() const { return sound_ ? sound_->rate() : 0; }

Micros WindowHost::clock() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_)
        .count();
}

// ---------------------------------------------------------------- events

void WindowHost::pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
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

void WindowHost::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            keys_.push({KeyEvent::Kind::Close, 0});
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    buttons_ = 0;
                    swallowed_buttons_ = 0;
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
                case SDL_WINDOWEVENT_RESTORED:
                    redraw_ = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
            handle_key(event.key);
            break;
        case SDL_TEXTINPUT: {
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
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                buttons_pressed(bit);
            } else {
                buttons_released(bit);
            }
            break;
        }
        default:
            break;
    }
}

void WindowHost::handle_key(const SDL_KeyboardEvent& event) {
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
        case KeyAction::Kind::None:
            break;
        case KeyAction::Kind::Bytes:
            for (int i = 0; i < action.count; ++i) keys_.push({KeyEvent::Kind::Byte, action.bytes[i]});
            break;
        case KeyAction::Kind::Break:
            keys_.push({KeyEvent::Kind::Break, 0});
            break;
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
        case KeyAction::Kind::ReleaseMouse:
            release_pointer();
            break;
        case KeyAction::Kind::LongerUnit:
            change_delay_unit(longer_delay_unit(game_clock_.unit()));
            break;
        case KeyAction::Kind::ShorterUnit:
            change_delay_unit(shorter_delay_unit(game_clock_.unit()));
            break;
        case KeyAction::Kind::Mute:
            if (!event.repeat) toggle_mute();
            break;
        case KeyAction::Kind::Quieter:
            change_volume(quieter(volume_));
            break;
        case KeyAction::Kind::Louder:
            change_volume(louder(volume_));
            break;
    }
}

void WindowHost::window_keys(Micros time_left) {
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

// ---------------------------------------------------------------- screen

void WindowHost::present(const Frame& frame, bool cursor_on) {
    screen_->show(frame, cursor_on, clock());
    if (trace_first_frame_ && pacer_.presents() == 0) {
        timespec real{};
        clock_gettime(CLOCK_REALTIME, &real);
        err_ << "vorky: first frame shown at " << (static_cast<long long>(real.tv_sec) * 1000000 + real.tv_nsec / 1000)
             << " us\n";
    }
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
    pacer_.show(frame, reason);
}

// ---------------------------------------------------------------- time

void WindowHost::Clock::sleep(Micros us) {
    timespec ts{static_cast<time_t>(us / 1000000), static_cast<long>(us % 1000000) * 1000};
    // A signal ends the sleep early; the pacer looks again.
    nanosleep(&ts, nullptr);
}

// Asleep in the event wait until a key, a frame or a blink is due.
void WindowHost::Clock::sleep_for_input(Micros us) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>((us + 999) / 1000))) host_.handle(event);
}

Micros WindowHost::now() {
    pump();
    return game_clock_.at(clock());
}

// A deadline on the game's clock is kept on the real one; a pause or a new
// delay unit ends the wait, which goes on on the changed clock.
void WindowHost::wait_until(Micros when) {
    for (;;) {
        const unsigned changes = clock_changes_;
        bool changed = false;
        const Micros real = game_clock_.paused() ? clock() + FramePacer::KEY_POLL_US : game_clock_.real_at(when);
        pacer_.wait_until(real, [this, changes, &changed](Micros time_left) {
            pump();
            window_keys(time_left);
            changed = clock_changes_ != changes;
            // A closed window ends the program right after this pause.
            return !changed && !keys_.close_waiting();
        });
        if (keys_.close_waiting()) return;
        if (!changed && !game_clock_.paused()) return;
    }
}

KeyEvent WindowHost::next_key() {
    pacer_.wait_for_key([this](Micros time_left) {
        pump();
        window_keys(time_left);
        return !keys_.empty();
    });
    return *keys_.pop();
}

Interrupt WindowHost::poll_interrupt() {
    pump();
    return keys_.take_interrupt();
}

// ---------------------------------------------------------------- mouse, sound

bool WindowHost::mouse_reset() { return true; }

MouseState WindowHost::mouse_read() {
    pump();
    int x = 0, y = 0;
    window_to_surface(screen_->placement_in_window(), mouse_x_, mouse_y_, x, y);
    MouseState state;
    state.x = static_cast<std::int16_t>(x);
    state.y = static_cast<std::int16_t>(y);
    state.buttons = buttons_;
    return state;
}

void WindowHost::sound(unsigned hz) {
    hz_ = hz;
    if (!paused()) card_hz_ = hz;
    if (sound_) sound_->set(card_hz_);
}

void WindowHost::nosound() { sound(0); }

std::unique_ptr<Host> open_window(const Options& options, std::ostream& err) {
    return std::make_unique<WindowHost>(options, err);
}

}  // namespace platform::sdl
