#pragma once
// The machine the game runs on: the graphics surface and the console, wired
// to one host.

#include "platform/console.h"
#include "platform/host.h"
#include "platform/surface.h"

namespace platform {

struct Pc {
    explicit Pc(Host& host_, Micros unit_us = 1000) : host(host_), console(host_, surface, unit_us) {
        surface.set_listener(&console);
    }
    Pc(const Pc&) = delete;
    Pc& operator=(const Pc&) = delete;

    Host& host;
    Surface surface;
    Console console;
};

}  // namespace platform
