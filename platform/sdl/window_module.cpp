// The entry point of vorky-window.so (see window_module.h).

#include "platform/sdl/window_module.h"

#include <cstring>
#include <exception>
#include <type_traits>

extern "C" __attribute__((visibility("default"))) platform::Host* vorky_open_window(
    const char* version, const platform::sdl::Options& options, std::ostream& err, std::string& why, bool& no_display) {
    no_display = false;
    // The loader and the module share their types: they must come from the
    // same build.
    if (version == nullptr || std::strcmp(version, VORKY_VERSION) != 0) {
        why = std::string("it is of vorky ") + VORKY_VERSION;
        return nullptr;
    }
    try {
        return platform::sdl::open_window(options, err).release();
    } catch (const platform::sdl::NoDisplay& e) {
        no_display = true;
        why = e.what();
    } catch (const std::exception& e) {
        why = e.what();
    }
    return nullptr;
}

static_assert(std::is_same_v<decltype(&vorky_open_window), platform::sdl::OpenWindowEntry>);
