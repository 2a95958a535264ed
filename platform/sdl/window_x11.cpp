/*
 * Finds Xlib's functions by name at run time and takes a window's display and id from SDL's window
 * information. The error handler goes in before SDL starts; once the window is open,
 * watch_destruction keeps its id, which window_destroyed compares with later events. Built without
 * X11, or given a window of another system, the calls change nothing and no event counts as a
 * destruction.
 */
#include "platform/sdl/window_x11.h"

#include <SDL_syswm.h>

#include <dlfcn.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xutil.h>
#endif

namespace platform::sdl {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)

// Xlib as SDL loaded it.
void* xlib() {
    // RTLD_NOLOAD yields a handle only if the library is already in the process. The first answer
    // is kept, a null one too, so the first call must come after loading.
    static void* const handle = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    return handle;
}

template <typename F>
F* xlib_function(const char* name) {
    void* handle = xlib();
    return handle != nullptr ? reinterpret_cast<F*>(dlsym(handle, name)) : nullptr;
}

// Xlib's default handler ends the process; returning from this one lets it go on.
extern "C" int let_pass(Display*, XErrorEvent*) { return 0; }

Window g_window = 0;  // the window whose destruction is watched

bool x11_window(SDL_Window* window, Display*& display, Window& id) {
    SDL_SysWMinfo info;
    // SDL reads the version to know which layout of the structure the caller has, so it is filled
    // in before the call.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    id = info.info.x11.window;
    return true;
}

#endif

}  // namespace

void let_refused_requests_pass_to_the_end() {
#if defined(SDL_VIDEO_DRIVER_X11)
    // Loaded here for good (SDL loads the same library later), so that the
    // handler stays Xlib's until the process ends.
    void* handle = dlopen("libX11.so.6", RTLD_NOW);
    if (handle == nullptr) return;
    if (auto set = reinterpret_cast<decltype(&XSetErrorHandler)>(dlsym(handle, "XSetErrorHandler"))) set(let_pass);
#endif
}

void watch_destruction(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    // On failure g_window stays 0, which window_destroyed takes as nothing to watch.
    if (!x11_window(window, display, g_window)) return;
    // SDL drops these events unless they are enabled.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#else
    (void)window;
#endif
}

bool window_destroyed(const SDL_Event& event) {
#if defined(SDL_VIDEO_DRIVER_X11)
    // The message is a union: its X11 member may be read only when the subsystem is X11.
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr || event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return false;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    return g_window != 0 && x.type == DestroyNotify && x.xdestroywindow.window == g_window;
#else
    (void)event;
    return false;
#endif
}

void set_icccm_title(SDL_Window* window, const std::string& title) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    Window id = 0;
    if (!x11_window(window, display, id)) return;
    const auto to_property = xlib_function<decltype(Xutf8TextListToTextProperty)>("Xutf8TextListToTextProperty");
    const auto set_name = xlib_function<decltype(XSetWMName)>("XSetWMName");
    const auto free = xlib_function<decltype(XFree)>("XFree");
    if (to_property == nullptr || set_name == nullptr || free == nullptr) return;
    char* text = const_cast<char*>(title.c_str());
    // Only negative results are errors; a positive one counts characters that could not be
    // converted, and the title is still set.
    XTextProperty property{};
    // STRING when Latin-1 holds the title, COMPOUND_TEXT when it does not.
    if (to_property(display, &text, 1, XStdICCTextStyle, &property) < Success) return;
    set_name(display, id, &property);
    free(property.value);
#else
    (void)window;
    (void)title;
#endif
}

}  // namespace platform::sdl
