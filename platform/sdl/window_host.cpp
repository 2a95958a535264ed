#include "platform/sdl/window_host.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>
#include <time.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/icon.h"
#include "platform/sdl/keymap.h"
#include "platform/screenshot_file.h"

namespace platform::sdl {
namespace {

// A pause is slept until this long before its end and spun the rest of the
// way: sleeps end a little late, spinning does not.
constexpr Micros SPIN_US = 250;
// Even a long pause looks at the window this often, so that a screenshot,
// full screen or a covered window are seen to at once.
constexpr Micros PAUSE_POLL_US = 10000;
// A wait for a key wakes at least this often to notice SIGINT.
constexpr Micros KEY_POLL_US = 250000;
// A frame that has waited this long is shown even where it costs the pace.
constexpr Micros STALE_FRAME_US = 50000;
// Full screen waits at most this long for a pause that can hide its cost.
constexpr Micros TOGGLE_PATIENCE_US = 250000;
// Keys beyond this many unread are dropped, as a full keyboard buffer does.
constexpr std::size_t KEY_QUEUE_MAX = 4096;

constexpr int AUDIO_RATE = 48000;
constexpr int AUDIO_SAMPLES = 512;

// SIGINT is Ctrl-Break. The handler only notes it; the event pump queues it.
volatile std::sig_atomic_t g_sigint = 0;
extern "C" void on_sigint(int) { g_sigint = 1; }
struct sigaction g_previous_sigint {};

bool is_printable(SDL_Keycode sym) { return sym >= 32 && sym < 127; }

// The sound libraries tell their own troubles on stderr while SDL looks for
// a card; the one line the host writes says what matters to the player.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = ::dup(2);
        int null = ::open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) ::dup2(null, 2);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

struct WindowHost::Audio {
    SDL_AudioDeviceID device = 0;
    int rate = 0;
    std::atomic<unsigned> hz{0};
    std::optional<ToneSynth> synth;

    static void SDLCALL fill(void* userdata, Uint8* stream, int len) {
        auto* self = static_cast<Audio*>(userdata);
        self->synth->set(self->hz.load(std::memory_order_relaxed));
        self->synth->render(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float)));
    }
};

WindowHost::WindowHost(const Options& options, std::ostream& err)
    : err_(err),
      start_(std::chrono::steady_clock::now()),
      picture_(std::make_unique<Picture>()),
      next_picture_(std::make_unique<Picture>()),
      title_(options.title) {
    picture_->fill(BLACK);
    trace_first_frame_ = std::getenv("VORKY_TRACE_FIRST_FRAME") != nullptr;

    // Ctrl-C is Ctrl-Break here, not a request to quit.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window's own pixels in shared memory rather than a texture: a
    // fraction of the memory, and quick for the few pixels that change.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, "Vorky");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Vorky");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");

    if (SDL_Init(SDL_INIT_VIDEO) != 0) throw NoDisplay(SDL_GetError());

    int scale = options.scale;
    if (scale <= 0) {
        SDL_Rect usable{0, 0, PICTURE_WIDTH * 2, PICTURE_HEIGHT * 2};
        SDL_GetDisplayUsableBounds(0, &usable);
        scale = default_scale(usable.w, usable.h);
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               PICTURE_WIDTH * scale, PICTURE_HEIGHT * scale, flags);
    if (window_ == nullptr) {
        std::string why = SDL_GetError();
        SDL_Quit();
        throw NoDisplay(why);
    }
    windowed_w_ = PICTURE_WIDTH * scale;
    windowed_h_ = PICTURE_HEIGHT * scale;
    // The picture goes to the window's own pixels, scaled here: only what
    // changed is copied and shown, and nothing waits for the display.
    picture_surface_ = SDL_CreateRGBSurfaceWithFormatFrom(picture_->pixels().data(), PICTURE_WIDTH, PICTURE_HEIGHT, 32,
                                                          PICTURE_WIDTH * 4, SDL_PIXELFORMAT_ARGB8888);
    window_surface_ = SDL_GetWindowSurface(window_);
    if (picture_surface_ == nullptr || window_surface_ == nullptr) {
        std::string why = SDL_GetError();
        if (picture_surface_ != nullptr) SDL_FreeSurface(picture_surface_);
        SDL_DestroyWindow(window_);
        SDL_Quit();
        throw NoDisplay(why);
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
        present_interval_ = 1000000 / mode.refresh_rate;
    }
    // A present may come a little early and still count for its refresh.
    present_interval_ = std::max<Micros>(present_interval_ - 1000, 1000);

    // Short pauses are slept precisely.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);

    struct sigaction action {};
    action.sa_handler = on_sigint;
    sigemptyset(&action.sa_mask);
    g_sigint = 0;
    sigaction(SIGINT, &action, &g_previous_sigint);

    open_audio(options);
    put_on_window(true);
}

void WindowHost::open_audio(const Options& options) {
    if (options.mute) return;
    std::optional<QuietStderr> quiet(std::in_place);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        quiet.reset();
        err_ << "vorky: no sound (" << SDL_GetError() << "); the game plays silent\n";
        return;
    }
    auto audio = std::make_unique<Audio>();
    SDL_AudioSpec want{};
    want.freq = AUDIO_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = AUDIO_SAMPLES;
    want.callback = &Audio::fill;
    want.userdata = audio.get();
    SDL_AudioSpec have{};
    audio->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    quiet.reset();
    if (audio->device == 0) {
        err_ << "vorky: no sound (" << SDL_GetError() << "); the game plays silent\n";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    audio->rate = have.freq;
    audio->synth.emplace(have.freq);
    SDL_PauseAudioDevice(audio->device, 0);
    audio_ = std::move(audio);
}

WindowHost::~WindowHost() {
    if (audio_) SDL_CloseAudioDevice(audio_->device);
    audio_.reset();
    SDL_FreeSurface(picture_surface_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
    sigaction(SIGINT, &g_previous_sigint, nullptr);
}

int WindowHost::audio_rate() const { return audio_ ? audio_->rate : 0; }

Micros WindowHost::clock() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_)
        .count();
}

// ---------------------------------------------------------------- events

void WindowHost::pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
    if (g_sigint) {
        g_sigint = 0;
        push_key({KeyEvent::Kind::Break, 0});
    }
    if (redraw_) {
        redraw_ = false;
        put_on_window(false);
    }
    std::string title = title_.text(clock());
    if (title != shown_title_) {
        SDL_SetWindowTitle(window_, title.c_str());
        shown_title_ = std::move(title);
    }
}

void WindowHost::push_key(KeyEvent key) {
    if (key.kind == KeyEvent::Kind::Close) close_queued_ = true;
    if (keys_.size() >= KEY_QUEUE_MAX && key.kind == KeyEvent::Kind::Byte) return;
    keys_.push_back(key);
}

void WindowHost::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            push_key({KeyEvent::Kind::Close, 0});
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    buttons_ = 0;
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
        case SDL_KEYDOWN: {
            const SDL_Keysym& key = event.key.keysym;
            KeyAction action = translate_key(key.sym, key.mod);
            text_is_key_ = action.kind != KeyAction::Kind::None && is_printable(key.sym);
            key_time_ = event.key.timestamp;
            switch (action.kind) {
                case KeyAction::Kind::None:
                    break;
                case KeyAction::Kind::Bytes:
                    for (int i = 0; i < action.count; ++i) push_key({KeyEvent::Kind::Byte, action.bytes[i]});
                    break;
                case KeyAction::Kind::Break:
                    push_key({KeyEvent::Kind::Break, 0});
                    break;
                // Done at the next wait, where the time they take is part of
                // a pause and not added to it.
                case KeyAction::Kind::ToggleFullscreen:
                    if (!event.key.repeat) {
                        toggle_requested_ = !toggle_requested_;
                        toggle_since_ = clock();
                    }
                    break;
                case KeyAction::Kind::Screenshot:
                    if (!event.key.repeat) ++screenshots_requested_;
                    break;
                case KeyAction::Kind::Pause:
                case KeyAction::Kind::ReleaseMouse:
                case KeyAction::Kind::LongerUnit:
                case KeyAction::Kind::ShorterUnit:
                    break;
            }
            break;
        }
        case SDL_TEXTINPUT: {
            // The text of a key that gave its own bytes comes with the key,
            // within the same moment.
            if (text_is_key_ && event.text.timestamp - key_time_ <= 10) {
                text_is_key_ = false;
                break;
            }
            text_is_key_ = false;
            for (char byte : text_to_cp437(event.text.text)) {
                push_key({KeyEvent::Kind::Byte, static_cast<std::uint8_t>(byte)});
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
                buttons_ = static_cast<std::int16_t>(buttons_ | bit);
            } else {
                buttons_ = static_cast<std::int16_t>(buttons_ & ~bit);
            }
            break;
        }
        default:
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
        pump();
        toggle_cost_ = std::max<Micros>(clock() - start, 1000);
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
}

void WindowHost::save_screenshot() {
    auto saved = save_numbered_png(".", "vorky", screenshot_next_, PICTURE_WIDTH, PICTURE_HEIGHT, picture_->pixels());
    if (!saved && !told_screenshot_failure_) {
        err_ << "vorky: could not save a screenshot in the current folder\n";
        told_screenshot_failure_ = true;
    }
}

// ---------------------------------------------------------------- screen

Rect WindowHost::placement_in_window() {
    int win_w = 0, win_h = 0;
    SDL_GetWindowSize(window_, &win_w, &win_h);
    Rect r = place_picture(surface_w_, surface_h_);
    // The window's pixels can be finer than its coordinates (high density).
    if (surface_w_ > 0 && surface_h_ > 0 && (surface_w_ != win_w || surface_h_ != win_h)) {
        r.x = r.x * win_w / surface_w_;
        r.w = r.w * win_w / surface_w_;
        r.y = r.y * win_h / surface_h_;
        r.h = r.h * win_h / surface_h_;
    }
    return r;
}

// Nearest-neighbour at a whole-number scale, straight into the window's
// pixels when they are 32-bit; SDL's blitter for anything else.
void WindowHost::scale_to_window(SDL_Surface* target, const Rect& placed, const Rect& part) {
    const int scale = placed.w / PICTURE_WIDTH;
    const SDL_PixelFormat* f = target->format;
    if (f->BytesPerPixel != 4 || scale < 1 || placed.w != PICTURE_WIDTH * scale) {
        SDL_Rect src{0, 0, PICTURE_WIDTH, PICTURE_HEIGHT};
        SDL_Rect dst{placed.x, placed.y, placed.w, placed.h};
        SDL_BlitScaled(picture_surface_, &src, target, &dst);
        return;
    }
    const bool same_layout = f->Rshift == 16 && f->Gshift == 8 && f->Bshift == 0;
    const auto pitch = static_cast<std::size_t>(target->pitch);
    auto* base = static_cast<Uint8*>(target->pixels);
    const std::size_t row_bytes = static_cast<std::size_t>(part.w * scale) * 4;
    for (int y = part.y; y < part.y + part.h; ++y) {
        Uint8* first = base + static_cast<std::size_t>(placed.y + y * scale) * pitch +
                       static_cast<std::size_t>(placed.x + part.x * scale) * 4;
        auto* out = reinterpret_cast<Uint32*>(first);
        const std::uint32_t* in = picture_->pixels().data() + y * PICTURE_WIDTH + part.x;
        for (int x = 0; x < part.w; ++x) {
            std::uint32_t c = in[x];
            Uint32 v = same_layout ? c
                                   : ((c >> 16 & 0xFF) >> f->Rloss << f->Rshift) |
                                         ((c >> 8 & 0xFF) >> f->Gloss << f->Gshift) |
                                         ((c & 0xFF) >> f->Bloss << f->Bshift) | f->Amask;
            for (int k = 0; k < scale; ++k) *out++ = v;
        }
        for (int k = 1; k < scale; ++k) std::memcpy(first + k * pitch, first, row_bytes);
    }
}

void WindowHost::put_on_window(bool everything) {
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (target == nullptr) return;
    if (target != window_surface_ || target->w != surface_w_ || target->h != surface_h_) {
        window_surface_ = target;
        surface_w_ = target->w;
        surface_h_ = target->h;
        everything = true;
    }
    if (!everything) {
        // Nothing new to copy: the window only needs showing again.
        SDL_UpdateWindowSurface(window_);
        return;
    }
    if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    Rect placed = place_picture(surface_w_, surface_h_);
    scale_to_window(target, placed, {0, 0, PICTURE_WIDTH, PICTURE_HEIGHT});
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    SDL_UpdateWindowSurface(window_);
}

void WindowHost::present(const Frame& frame) {
    const Micros start = clock();
    Picture& next = *next_picture_;
    if (frame.graphics != nullptr) {
        draw_graphics(*frame.graphics, next);
    } else if (frame.text != nullptr) {
        shown_cursor_ = cursor_phase(start);
        draw_text(*frame.text, shown_cursor_, TextLook::Square, next);
    } else {
        next.fill(BLACK);
    }

    SDL_Surface* target = SDL_GetWindowSurface(window_);
    const bool fresh = target != nullptr &&
                       (target != window_surface_ || target->w != surface_w_ || target->h != surface_h_);
    // What changed, band by band of 16 rows: the car and the count in a
    // stage, the cursor's cell while it blinks.
    constexpr int BAND = 16;
    SDL_Rect changed[PICTURE_HEIGHT / BAND];
    int bands = 0;
    Rect placed = place_picture(surface_w_, surface_h_);
    const int scale = placed.w / PICTURE_WIDTH;
    for (int y0 = 0; y0 < PICTURE_HEIGHT; y0 += BAND) {
        int x_min = PICTURE_WIDTH, x_max = -1;
        for (int y = y0; y < y0 + BAND; ++y) {
            const std::uint32_t* a = picture_->pixels().data() + y * PICTURE_WIDTH;
            const std::uint32_t* b = next.pixels().data() + y * PICTURE_WIDTH;
            if (std::memcmp(a, b, PICTURE_WIDTH * 4) == 0) continue;
            int l = 0, r = PICTURE_WIDTH - 1;
            while (a[l] == b[l]) ++l;
            while (a[r] == b[r]) --r;
            x_min = std::min(x_min, l);
            x_max = std::max(x_max, r);
        }
        if (x_max < 0) continue;
        for (int y = y0; y < y0 + BAND; ++y) {
            std::memcpy(picture_->pixels().data() + y * PICTURE_WIDTH + x_min, next.pixels().data() + y * PICTURE_WIDTH + x_min,
                        static_cast<std::size_t>(x_max - x_min + 1) * 4);
        }
        Rect part{x_min, y0, x_max - x_min + 1, BAND};
        if (!fresh && target != nullptr && scale >= 1 && target->format->BytesPerPixel == 4) {
            if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
            scale_to_window(target, placed, part);
            if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
            changed[bands++] = {placed.x + part.x * scale, placed.y + part.y * scale, part.w * scale, part.h * scale};
        } else {
            fresh_needed_ = true;
        }
    }
    if (fresh || fresh_needed_) {
        fresh_needed_ = false;
        put_on_window(true);
    } else if (bands > 0) {
        SDL_UpdateWindowSurfaceRects(window_, changed, bands);
    }

    const Micros end = clock();
    // The cost of a present, leaning to the slowest of late.
    present_cost_ = std::max(end - start, present_cost_ * 15 / 16);
    last_present_ = start;
    shown_frame_ = frame;
    pending_ = false;
    ++presents_;
    if (trace_first_frame_ && presents_ == 1) {
        timespec real{};
        clock_gettime(CLOCK_REALTIME, &real);
        err_ << "vorky: first frame shown at " << (static_cast<long long>(real.tv_sec) * 1000000 + real.tv_nsec / 1000)
             << " us\n";
    }
}

void WindowHost::present_now(const Frame& frame) { present(frame); }

// The cursor blinks while the text screen is shown: a change of its phase
// is one more frame to show.
void WindowHost::note_cursor_blink(Micros t) {
    if (pending_ || shown_frame_.text == nullptr || shown_frame_.graphics != nullptr) return;
    if (cursor_phase(t) == shown_cursor_) return;
    pending_ = true;
    pending_since_ = t;
    pending_frame_ = shown_frame_;
}

void WindowHost::show(const Frame& frame, ShowReason reason) {
    pump();
    const bool graphics = frame.graphics != nullptr;
    if (graphics != grabbed_) {
        // In graphics mode the mouse steers, and a click must not fall on
        // another window.
        SDL_SetWindowGrab(window_, graphics ? SDL_TRUE : SDL_FALSE);
        grabbed_ = graphics;
    }
    const Micros t = clock();
    if (!pending_) pending_since_ = t;
    pending_ = true;
    pending_frame_ = frame;
    // A pause shows its frame from wait_until, which knows how long it has.
    if (reason != ShowReason::Delay && t >= next_present_at()) present(frame);
}

// ---------------------------------------------------------------- time

void WindowHost::sleep_for(Micros us) {
    if (us <= 0) return;
    timespec ts{static_cast<time_t>(us / 1000000), static_cast<long>(us % 1000000) * 1000};
    // A signal ends the sleep early; the caller looks again.
    nanosleep(&ts, nullptr);
}

Micros WindowHost::now() {
    pump();
    return clock();
}

void WindowHost::wait_until(Micros when) {
    for (;;) {
        pump();
        window_keys(when - clock());
        // A closed window ends the program right after this pause.
        if (close_queued_) return;
        Micros t = clock();
        note_cursor_blink(t);
        if (pending_ && t >= next_present_at() &&
            (when - t >= present_cost_ || t - pending_since_ >= STALE_FRAME_US)) {
            present(pending_frame_);
            continue;
        }
        const Micros left = when - t;
        if (left <= 0) return;
        if (left <= SPIN_US) {
            while (clock() < when) {
            }
            return;
        }
        Micros wake = std::min(when - SPIN_US, t + PAUSE_POLL_US);
        if (pending_ && next_present_at() > t) wake = std::min(wake, next_present_at());
        if (shown_frame_.text != nullptr && shown_frame_.graphics == nullptr) {
            wake = std::min(wake, (t / CURSOR_BLINK_US + 1) * CURSOR_BLINK_US);
        }
        sleep_for(wake - t);
    }
}

KeyEvent WindowHost::next_key() {
    for (;;) {
        pump();
        window_keys(KEY_POLL_US);
        if (!keys_.empty()) {
            KeyEvent key = keys_.front();
            keys_.pop_front();
            if (key.kind == KeyEvent::Kind::Close) {
                close_queued_ = std::any_of(keys_.begin(), keys_.end(),
                                            [](const KeyEvent& k) { return k.kind == KeyEvent::Kind::Close; });
            }
            return key;
        }
        const Micros t = clock();
        note_cursor_blink(t);
        if (pending_ && t >= next_present_at()) {
            present(pending_frame_);
            continue;
        }
        Micros wake = t + KEY_POLL_US;
        if (pending_) wake = std::min(wake, next_present_at());
        if (shown_frame_.text != nullptr && shown_frame_.graphics == nullptr) {
            wake = std::min(wake, (t / CURSOR_BLINK_US + 1) * CURSOR_BLINK_US);
        }
        // Asleep in the event wait until a key, a frame or a blink is due.
        int ms = static_cast<int>(std::max<Micros>((wake - t + 999) / 1000, 1));
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, ms)) handle(event);
    }
}

Interrupt WindowHost::poll_interrupt() {
    pump();
    for (auto it = keys_.begin(); it != keys_.end(); ++it) {
        if (it->kind == KeyEvent::Kind::Break) {
            keys_.erase(it);
            return Interrupt::Break;
        }
        if (it->kind == KeyEvent::Kind::Close) {
            keys_.erase(it);
            close_queued_ = std::any_of(keys_.begin(), keys_.end(),
                                        [](const KeyEvent& k) { return k.kind == KeyEvent::Kind::Close; });
            return Interrupt::Close;
        }
    }
    return Interrupt::None;
}

// ---------------------------------------------------------------- mouse, sound

bool WindowHost::mouse_reset() { return true; }

MouseState WindowHost::mouse_read() {
    pump();
    int x = 0, y = 0;
    window_to_surface(placement_in_window(), mouse_x_, mouse_y_, x, y);
    MouseState state;
    state.x = static_cast<std::int16_t>(x);
    state.y = static_cast<std::int16_t>(y);
    state.buttons = buttons_;
    return state;
}

void WindowHost::sound(unsigned hz) {
    if (audio_) audio_->hz.store(hz, std::memory_order_relaxed);
}

void WindowHost::nosound() {
    if (audio_) audio_->hz.store(0, std::memory_order_relaxed);
}

std::unique_ptr<Host> open_window(const Options& options, std::ostream& err) {
    return std::make_unique<WindowHost>(options, err);
}

}  // namespace platform::sdl
