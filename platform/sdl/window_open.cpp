#include "platform/sdl/window_open.h"

#include <dlfcn.h>
#include <langinfo.h>
#include <sys/prctl.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <string_view>

#include "platform/sdl/window_x11.h"
#include "platform/shared/icon.h"
#include "platform/shared/picture.h"
#include "platform/shared/session_signals.h"
#include "platform/shared/window_size.h"

namespace platform::sdl {
namespace {

// With no display to find, SDL falls back to a video driver that shows
// nothing; the game would then wait unseen for keys that cannot come. Such a
// driver is used only when SDL_VIDEODRIVER names it.
bool shows_nothing(std::string_view driver) { return driver == "offscreen" || driver == "dummy"; }

bool has_own_pixels(std::string_view driver) { return driver == "x11" || shows_nothing(driver); }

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

void set_hints() {
    // Ctrl-C is Ctrl-Break here, not a request to quit.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_APP_NAME, "Vorky");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Vorky");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Without its runtime folder no Wayland compositor can be reached, and
    // trying only puts a complaint of the library's on stderr.
    if (std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr &&
        std::getenv("XDG_RUNTIME_DIR") == nullptr)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm,offscreen");
}

// SDL's video, on a driver that shows something, with the X server watched.
void start_video(void (*lost)()) {
    // The desktop's character set, so that SDL can give the window manager
    // a title in UTF-8 ("Vorky — replay"); in the C locale it cannot, so
    // where the desktop's is not UTF-8 the C library's own UTF-8 serves.
    std::setlocale(LC_CTYPE, "");
    if (std::string_view(nl_langinfo(CODESET)) != "UTF-8") std::setlocale(LC_CTYPE, "C.UTF-8");
    let_refused_requests_pass_to_the_end();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) throw NoDisplay(SDL_GetError());
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && shows_nothing(driver) && !asked_for(driver)) {
        const std::string why = std::string("neither DISPLAY nor WAYLAND_DISPLAY leads to one; SDL's ") + driver +
                                " driver would show nothing";
        SDL_Quit();
        throw NoDisplay(why);
    }
    // Where the driver has window pixels of its own (X11's in shared memory),
    // those rather than a texture (see window_screen.h); Wayland's and the
    // console's drivers have none, and their window pixels are a texture.
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && has_own_pixels(driver))
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::string_view(driver) == "x11") {
        g_session_lost = lost;
        watch_x_server();
    }
}

void set_icon(SDL_Window* window) {
    Icon icon = draw_icon();
    if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.data(), ICON_SIZE, ICON_SIZE, 32, ICON_SIZE * 4,
                                                                  SDL_PIXELFORMAT_ARGB8888)) {
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    }
}

// The size asked for (a scale, or one that fits when it does not), else the
// largest 4:3 that fits the desktop; with only whole scales shown, the
// largest whole scale that fits it. With no desktop to fit, the picture's
// own size.
Size window_size(const Options& options, const SDL_Rect& usable, bool usable_known, std::ostream& err) {
    if (options.scale <= 0 && !usable_known) return {PICTURE_WIDTH, PICTURE_HEIGHT};
    if (options.scale <= 0 && options.scaling == Scaling::Sharp) return first_window_size(usable.w, usable.h);
    int scale = options.scale;
    if (scale <= 0) {
        scale = default_scale(usable.w, usable.h);
    } else if (usable_known) {
        scale = fitting_scale(options.scale, usable.w, usable.h);
        if (scale != options.scale) {
            err << "vorky: --scale " << options.scale << " does not fit the desktop (" << usable.w << "x" << usable.h
                << "); the window takes scale " << scale << '\n';
        }
    }
    return {PICTURE_WIDTH * scale, PICTURE_HEIGHT * scale};
}

// Wholly on the desktop, its frame included. Where the window already lies
// so it stays: a move waits for the window manager to make it, up to a
// tenth of a second, which is why it comes after the first picture.
void keep_on_desktop(const OpenedWindow& opened) {
    const SDL_Rect& usable = opened.usable;
    // The frame the window manager gave the window and the place it put it
    // come as events.
    SDL_PumpEvents();
    Borders frame;
    if (SDL_GetWindowBordersSize(opened.window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0) return;
    int x = 0, y = 0;
    SDL_GetWindowPosition(opened.window, &x, &y);
    const bool on_desktop = x - frame.left >= usable.x && y - frame.top >= usable.y &&
                            x + opened.windowed_w + frame.right <= usable.x + usable.w &&
                            y + opened.windowed_h + frame.bottom <= usable.y + usable.h;
    if (on_desktop) return;
    place_window({usable.x, usable.y, usable.w, usable.h}, {opened.windowed_w, opened.windowed_h}, frame, x, y);
    SDL_SetWindowPosition(opened.window, x, y);
}

}  // namespace

OpenedWindow open_sdl_window(const Options& options, std::ostream& err) {
    set_hints();
    start_video(options.session_lost);

    // A driver that shows nothing (the tests' offscreen one) has no desktop to fit.
    const bool desktop = !shows_nothing(SDL_GetCurrentVideoDriver());
    SDL_Rect usable{};
    const bool usable_known = desktop && SDL_GetDisplayUsableBounds(0, &usable) == 0;
    OpenedWindow opened;
    const Size size = window_size(options, usable, usable_known, err);
    opened.windowed_w = size.w;
    opened.windowed_h = size.h;
    const Uint32 flags = SDL_WINDOW_RESIZABLE | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (usable_known) first_place({usable.x, usable.y, usable.w, usable.h}, size, x, y);
    opened.window = SDL_CreateWindow(options.title.c_str(), x, y, opened.windowed_w, opened.windowed_h, flags);
    if (opened.window == nullptr) {
        std::string why = SDL_GetError();
        SDL_Quit();
        throw NoDisplay(why);
    }
    opened.title = options.title;
    opened.keep_on_desktop = usable_known && !options.fullscreen;
    opened.usable = usable;
    // The game reads typed text. SDL starts without it on a Wayland desktop
    // that offers an input method while no keyboard is there yet (one that
    // comes later types keys and no text); asked for, it comes.
    SDL_StartTextInput();
    opened.text_sure = std::string_view(SDL_GetCurrentVideoDriver()) == "x11";
    // Short pauses are slept precisely.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    return opened;
}

void finish_sdl_window(OpenedWindow& opened) {
    // Below one picture at scale 1 the text cannot be read.
    SDL_SetWindowMinimumSize(opened.window, PICTURE_WIDTH, PICTURE_HEIGHT);
    if (opened.keep_on_desktop) keep_on_desktop(opened);
    set_icon(opened.window);
    set_icccm_title(opened.window, opened.title);
    watch_destruction(opened.window);
    SDL_ShowCursor(SDL_DISABLE);
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(opened.window, &mode) == 0 && mode.refresh_rate > 0)
        opened.refresh_interval = 1000000 / mode.refresh_rate;
}

// Xlib converts a title by the C library's character type; a title beyond
// ASCII ("Vorky — paused") needs a UTF-8 one, or the window manager, which
// reads the UTF-8 title, never sees the change.
void set_window_title(SDL_Window* window, const std::string& title) {
    const bool ascii = std::all_of(title.begin(), title.end(), [](char c) { return (c & 0x80) == 0; });
    const char* current = ascii ? nullptr : std::setlocale(LC_CTYPE, nullptr);
    const std::string saved = current != nullptr ? current : "";
    const bool switched = !ascii && std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
    SDL_SetWindowTitle(window, title.c_str());
    set_icccm_title(window, title);
    if (switched) std::setlocale(LC_CTYPE, saved.c_str());
}

}  // namespace platform::sdl
