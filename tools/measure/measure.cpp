// Drives the window host as the game does and prints how well it keeps the
// pace: a stage-like run of pauses between frames, and the cost of showing
// one frame. Figures, not a pass or a fail.
//
//   vorky_measure [--delays N] [--scale N] [--toggle N] [--fullscreen 1]
//                 [--scaling sharp|integer] [--look plain|crt]
//
// --toggle N presses Alt+Enter every N pauses: full screen and back while
// the pace is measured. --fullscreen 1 measures in full screen, where
// --scaling chooses how the picture takes it; --look crt shows it with
// scanlines and glow.

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "platform/sdl/window_host.h"
#include "platform/surface.h"
#include "platform/text_screen.h"

namespace {

using platform::Micros;

// One frame of a stage: the car drawn, a pause, the car erased, a step on.
struct Stage {
    platform::Surface surface;
    double x = 200, y = 400, heading = 0;

    Stage() {
        std::int16_t driver = platform::DETECT, mode = 0;
        surface.INITGRAPH(driver, mode, "");
        surface.SETCOLOR(2);
        surface.SETBKCOLOR(6);
        surface.CIRCLE(300, 225, 225);
        surface.CIRCLE(300, 225, 100);
        surface.SETFILLSTYLE(platform::SOLIDFILL, 2);
        surface.FLOODFILL(0, 0, 2);
        surface.FLOODFILL(300, 225, 2);
    }
    void car(std::uint16_t colour) {
        surface.SETCOLOR(colour);
        surface.CIRCLE(static_cast<int>(x), static_cast<int>(y), 7);
        surface.SETFILLSTYLE(platform::SOLIDFILL, colour);
        surface.FLOODFILL(static_cast<int>(x), static_cast<int>(y), colour);
    }
    void step() {
        // Round and round the ring.
        heading += 0.05;
        x = 300 + 160 * std::cos(heading + 2.0);
        y = 225 + 160 * std::sin(heading + 2.0);
    }
};

}  // namespace

int main(int argc, char** argv) {
    int delays = 2000;
    int scale = 0;
    int toggle = 0;
    bool fullscreen = false;
    platform::Scaling scaling = platform::Scaling::Sharp;
    platform::Look look = platform::Look::Plain;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string name = argv[i];
        if (name == "--delays") delays = std::atoi(argv[i + 1]);
        if (name == "--scale") scale = std::atoi(argv[i + 1]);
        if (name == "--toggle") toggle = std::atoi(argv[i + 1]);
        if (name == "--fullscreen") fullscreen = std::atoi(argv[i + 1]) != 0;
        if (name == "--scaling") scaling = std::strcmp(argv[i + 1], "integer") == 0 ? platform::Scaling::Integer
                                                                                  : platform::Scaling::Sharp;
        if (name == "--look") look = std::strcmp(argv[i + 1], "crt") == 0 ? platform::Look::Crt : platform::Look::Plain;
    }
    platform::sdl::Options options;
    options.scale = scale;
    options.mute = true;
    options.fullscreen = fullscreen;
    options.scaling = scaling;
    options.look = look;
    std::unique_ptr<platform::sdl::WindowHost> host;
    try {
        host = std::make_unique<platform::sdl::WindowHost>(options, std::cerr);
    } catch (const platform::sdl::NoDisplay& e) {
        std::cerr << "vorky_measure: no display (" << e.what() << ")\n";
        return 2;
    }
    platform::TextScreen text;
    Stage stage;
    platform::Frame frame{&text, &stage.surface};

    // The pace: pauses of 20 units down to 1, as a stage speeds up, over and
    // over; one unit is a millisecond.
    constexpr Micros UNIT = 1000;
    Micros paused = 0, kept = 0, worst_over = 0;
    // Full screen: the window manager's change and the first drawing of
    // all the window's pixels are over before the pace is measured.
    if (fullscreen) {
        host->show(frame, platform::ShowReason::Delay);
        host->wait_until(host->now() + 500000);
    }
    std::size_t presents_before = host->presents();
    Micros begin = host->now();
    for (int i = 0; i < delays; ++i) {
        if (toggle > 0 && i % toggle == toggle - 1) {
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.timestamp = SDL_GetTicks();
            e.key.state = SDL_PRESSED;
            e.key.keysym.sym = SDLK_RETURN;
            e.key.keysym.scancode = SDL_SCANCODE_RETURN;
            e.key.keysym.mod = KMOD_LALT;
            SDL_PushEvent(&e);
        }
        int units = 20 - i % 20;
        stage.car(1);
        Micros start = host->now();
        host->show(frame, platform::ShowReason::Delay);
        host->wait_until(start + units * UNIT);
        Micros over = host->now() - start - units * UNIT;
        worst_over = std::max(worst_over, over);
        paused += units * UNIT;
        kept += units * UNIT + over;
        stage.car(6);
        host->mouse_read();
        stage.step();
    }
    Micros wall = host->now() - begin;
    std::size_t shown = host->presents() - presents_before;

    // One frame of a stage shown, many times over: the car moved on.
    std::vector<Micros> costs;
    for (int i = 0; i < 200; ++i) {
        stage.car(6);
        stage.step();
        stage.car(1);
        Micros t0 = host->now();
        host->present_now(frame);
        costs.push_back(host->now() - t0);
    }
    std::sort(costs.begin(), costs.end());

    // A whole new screen every time: two text screens in turn.
    platform::TextScreen a, b;
    for (int row = 0; row < platform::TEXT_ROWS; ++row) {
        a.write(std::string(79, 'A' + row % 26) + "\r\n");
        b.write(std::string(79, 'a' + row % 26) + "\r\n");
    }
    std::vector<Micros> full;
    for (int i = 0; i < 100; ++i) {
        Micros t0 = host->now();
        host->present_now({i % 2 ? &a : &b, nullptr});
        full.push_back(host->now() - t0);
    }
    std::sort(full.begin(), full.end());

    int w = 0, h = 0;
    SDL_GetWindowSize(host->window(), &w, &h);
    const char* path = "native";
    SDL_RendererInfo info{};
    if (SDL_Renderer* renderer = SDL_GetRenderer(host->window());
        renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0) {
        path = info.name;
    }
    std::printf("window             %dx%d, video %s, framebuffer %s, scaling %s\n", w, h, SDL_GetCurrentVideoDriver(),
                path, scaling == platform::Scaling::Sharp ? "sharp" : "integer");
    std::printf("delays             %d of 1..20 units (1 ms)%s\n", delays,
                toggle > 0 ? (", Alt+Enter every " + std::to_string(toggle)).c_str() : "");
    std::printf("sum of pauses      %.3f s\n", paused / 1e6);
    std::printf("pauses as kept     %.3f s (%+.3f %%), worst pause %+.3f ms over\n", kept / 1e6,
                100.0 * (kept - paused) / paused, worst_over / 1e3);
    std::printf("wall time          %.3f s (%+.3f %%, with the drawing between pauses)\n", wall / 1e6,
                100.0 * (wall - paused) / paused);
    std::printf("frames shown       %zu (%.1f a second)\n", shown, shown / (wall / 1e6));
    std::printf("show a stage frame median %.3f ms, 95th %.3f ms, worst %.3f ms\n", costs[costs.size() / 2] / 1e3,
                costs[costs.size() * 95 / 100] / 1e3, costs.back() / 1e3);
    std::printf("show a new screen  median %.3f ms, 95th %.3f ms, worst %.3f ms\n", full[full.size() / 2] / 1e3,
                full[full.size() * 95 / 100] / 1e3, full.back() / 1e3);
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            if (std::strncmp(line, "VmHWM:", 6) == 0) std::printf("peak memory       %s", line + 6);
        }
        std::fclose(status);
    }
    return 0;
}
