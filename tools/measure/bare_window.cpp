// The floor for the window's start-up: a bare SDL program that opens a
// window of the program's size with the same hints, shows one black frame
// on the window's surface as the program does, says when, as the program does with
// VORKY_TRACE_FIRST_FRAME, and waits to be closed.
// scripts/measure-window.sh runs it beside the program, at the size the
// program's window takes.
//
//   vorky_bare_window [WIDTH HEIGHT]   (default 1280 960)

#include <SDL.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const int w = argc == 3 ? std::atoi(argv[1]) : 1280;
    const int h = argc == 3 ? std::atoi(argv[2]) : 960;
    if (w <= 0 || h <= 0) {
        std::fprintf(stderr, "usage: vorky_bare_window [WIDTH HEIGHT]\n");
        return 2;
    }
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, "Vorky");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_RESIZABLE);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (surface == nullptr) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_UpdateWindowSurface(window);
    timespec real{};
    clock_gettime(CLOCK_REALTIME, &real);
    std::fprintf(stderr, "vorky: first frame shown at %lld us\n",
                 static_cast<long long>(real.tv_sec) * 1000000 + real.tv_nsec / 1000);
    for (SDL_Event event; SDL_WaitEvent(&event) && event.type != SDL_QUIT;) {
    }
    SDL_Quit();
    return 0;
}
