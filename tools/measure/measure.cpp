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
#include <chrono>
#include <cmath>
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

struct Settings {
    int delays = 2000;
    int toggle = 0;
    platform::sdl::Options window;
};

Settings read_arguments(int argc, char** argv) {
    Settings s;
    s.window.mute = true;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const char* value = argv[i + 1];
        if (name == "--delays") s.delays = std::atoi(value);
        if (name == "--scale") s.window.scale = std::atoi(value);
        if (name == "--toggle") s.toggle = std::atoi(value);
        if (name == "--fullscreen") s.window.fullscreen = std::atoi(value) != 0;
        if (name == "--scaling") {
            s.window.scaling =
                std::strcmp(value, "integer") == 0 ? platform::Scaling::Integer : platform::Scaling::Sharp;
        }
        if (name == "--look")
            s.window.look = std::strcmp(value, "crt") == 0 ? platform::Look::Crt : platform::Look::Plain;
    }
    return s;
}

void press_alt_enter() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.timestamp = SDL_GetTicks();
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = SDLK_RETURN;
    e.key.keysym.scancode = SDL_SCANCODE_RETURN;
    e.key.keysym.mod = KMOD_LALT;
    SDL_PushEvent(&e);
}

struct Pace {
    Micros paused = 0, kept = 0, worst_over = 0, wall = 0;
    std::size_t shown = 0;
};

// The pace: pauses of 20 units down to 1, as a stage speeds up, over and
// over; one unit is a millisecond.
Pace measure_pace(platform::sdl::WindowHost& host, Stage& stage, const Settings& s) {
    constexpr Micros UNIT = 1000;
    const platform::TextScreen text;
    const platform::Frame frame{&text, &stage.surface};
    // Full screen: the window manager's change and the first drawing of
    // all the window's pixels are over before the pace is measured.
    if (s.window.fullscreen) {
        host.show(frame, platform::ShowReason::Delay);
        host.wait_until(host.now() + 500000);
    }
    Pace pace;
    const std::size_t presents_before = host.presents();
    const Micros begin = host.now();
    for (int i = 0; i < s.delays; ++i) {
        if (s.toggle > 0 && i % s.toggle == s.toggle - 1) press_alt_enter();
        const int units = 20 - i % 20;
        stage.car(1);
        const Micros start = host.now();
        host.show(frame, platform::ShowReason::Delay);
        host.wait_until(start + units * UNIT);
        const Micros over = host.now() - start - units * UNIT;
        pace.worst_over = std::max(pace.worst_over, over);
        pace.paused += units * UNIT;
        pace.kept += units * UNIT + over;
        stage.car(6);
        host.mouse_read();
        stage.step();
    }
    pace.wall = host.now() - begin;
    pace.shown = host.presents() - presents_before;
    return pace;
}

// The costs of n presents of the frames next_frame(i) gives, sorted.
template <typename NextFrame>
std::vector<Micros> present_costs(platform::sdl::WindowHost& host, int n, NextFrame next_frame) {
    std::vector<Micros> costs;
    for (int i = 0; i < n; ++i) {
        const platform::Frame frame = next_frame(i);
        const Micros t0 = host.now();
        host.present_now(frame);
        costs.push_back(host.now() - t0);
    }
    std::sort(costs.begin(), costs.end());
    return costs;
}

void print_costs(const char* what, const std::vector<Micros>& costs) {
    std::printf("%s median %.3f ms, 95th %.3f ms, worst %.3f ms\n", what, costs[costs.size() / 2] / 1e3,
                costs[costs.size() * 95 / 100] / 1e3, costs.back() / 1e3);
}

void print_window(SDL_Window* window, platform::Scaling scaling) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    const char* path = "native";
    SDL_RendererInfo info{};
    if (SDL_Renderer* renderer = SDL_GetRenderer(window);
        renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0) {
        path = info.name;
    }
    std::printf("window             %dx%d, video %s, framebuffer %s, scaling %s\n", w, h, SDL_GetCurrentVideoDriver(),
                path, scaling == platform::Scaling::Sharp ? "sharp" : "integer");
}

void print_pace(const Pace& pace, const Settings& s) {
    std::printf("delays             %d of 1..20 units (1 ms)%s\n", s.delays,
                s.toggle > 0 ? (", Alt+Enter every " + std::to_string(s.toggle)).c_str() : "");
    std::printf("sum of pauses      %.3f s\n", pace.paused / 1e6);
    std::printf("pauses as kept     %.3f s (%+.3f %%), worst pause %+.3f ms over\n", pace.kept / 1e6,
                100.0 * (pace.kept - pace.paused) / pace.paused, pace.worst_over / 1e3);
    std::printf("wall time          %.3f s (%+.3f %%, with the drawing between pauses)\n", pace.wall / 1e6,
                100.0 * (pace.wall - pace.paused) / pace.paused);
    std::printf("frames shown       %zu (%.1f a second)\n", pace.shown, pace.shown / (pace.wall / 1e6));
}

void print_peak_memory() {
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            if (std::strncmp(line, "VmHWM:", 6) == 0) std::printf("peak memory       %s", line + 6);
        }
        std::fclose(status);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const Settings settings = read_arguments(argc, argv);
    std::unique_ptr<platform::sdl::WindowHost> host;
    try {
        host = std::make_unique<platform::sdl::WindowHost>(settings.window, std::cerr);
    } catch (const platform::sdl::NoDisplay& e) {
        std::cerr << "vorky_measure: no display (" << e.what() << ")\n";
        return 2;
    }
    Stage stage;
    const Pace pace = measure_pace(*host, stage, settings);

    // One frame of a stage shown, many times over: the car moved on.
    const platform::TextScreen text;
    const auto stage_frames = present_costs(*host, 200, [&](int) {
        stage.car(6);
        stage.step();
        stage.car(1);
        return platform::Frame{&text, &stage.surface};
    });
    // A whole new screen every time: two text screens in turn.
    platform::TextScreen a, b;
    for (int row = 0; row < platform::TEXT_ROWS; ++row) {
        a.write(std::string(79, 'A' + row % 26) + "\r\n");
        b.write(std::string(79, 'a' + row % 26) + "\r\n");
    }
    const auto new_screens = present_costs(*host, 100, [&](int i) {
        return platform::Frame{i % 2 ? &a : &b, nullptr};
    });

    print_window(host->window(), settings.window.scaling);
    print_pace(pace, settings);
    print_costs("show a stage frame", stage_frames);
    print_costs("show a new screen ", new_screens);
    print_peak_memory();
    return 0;
}
