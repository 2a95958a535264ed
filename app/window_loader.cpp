#include "app/window_loader.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/sdl/window_module.h"

namespace app {
namespace {

namespace fs = std::filesystem;

constexpr const char MODULE_NAME[] = "vorky-window.so";

// Where the module may be: beside the program (the build tree), then where
// the install puts it relative to the program.
std::vector<fs::path> module_places() {
    std::error_code error;
    // The program's real path, not the current folder, so the module is found wherever the program
    // is started from.
    fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) return {};
    const fs::path folder = program.parent_path();
    // Normalizing resolves ".." in the text: /opt/x/bin with ../lib becomes /opt/x/lib.
    return {folder / MODULE_NAME, (folder / VORKY_MODULE_DIR_FROM_PROGRAM / MODULE_NAME).lexically_normal()};
}

}  // namespace

std::unique_ptr<platform::Host> load_window(const platform::sdl::Options& options, std::ostream& err) {
    void* module = nullptr;
    std::string why = "it is not beside the program nor in " VORKY_MODULE_DIR_FROM_PROGRAM;
    for (const fs::path& place : module_places()) {
        std::error_code error;
        if (!fs::exists(place, error)) continue;
        // The module stays loaded to the end: the host it makes lives in it.
        // Its own symbols are bound as it loads (it is linked so); SDL's
        // many libraries bind theirs as they are first used, as they do in
        // a program linked with SDL.
        module = dlopen(place.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (module != nullptr) break;
        why = dlerror();
    }
    platform::sdl::OpenWindowEntry open = nullptr;
    if (module != nullptr) {
        open = reinterpret_cast<platform::sdl::OpenWindowEntry>(dlsym(module, platform::sdl::OPEN_WINDOW_ENTRY));
        if (open == nullptr) why = dlerror();
    }
    if (open == nullptr) {
        err << "vorky: cannot load the window host " << MODULE_NAME << " (" << why
            << "); --headless runs without one\n";
        return nullptr;
    }
    bool no_display = false;
    std::unique_ptr<platform::Host> host(open(VORKY_VERSION, options, err, why, no_display));
    if (host == nullptr && no_display) {
        err << "vorky: no display to open a window on (" << why << "); --headless runs without one\n";
    } else if (host == nullptr) {
        err << "vorky: cannot open the window host " << MODULE_NAME << " (" << why << ")\n";
    }
    return host;
}

}  // namespace app
