#pragma once
// The window host: a real SDL2 window, keyboard, mouse and sound card.

#include <filesystem>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

#include "platform/host.h"
#include "platform/shared/crt_look.h"
#include "platform/shared/ghost.h"
#include "platform/shared/palette.h"
#include "platform/shared/picture.h"
#include "platform/shared/replay_controls.h"
#include "platform/shared/steering.h"
#include "platform/shared/volume.h"

namespace platform::sdl {

// The window's full screen, and the scale of a window whose size is a
// whole scale: told when it opens and again when it closes, so that what
// the player changed can be kept in the settings file.
struct WindowChoices {
    bool fullscreen = false;
    int scale = 0;       // 0 when the size is no whole scale
    bool ghost = false;  // the ghost shown (Ctrl+F9)
};

struct Options {
    int scale = 0;  // whole-number scale; 0 for the largest 4:3 size that fits the desktop
    // The picture takes the largest 4:3 area of the window, or only whole
    // multiples of its size.
    Scaling scaling = Scaling::Sharp;
    bool fullscreen = false;
    bool mute = false;
    int volume = DEFAULT_VOLUME;  // 0-100
    std::string title = "Vorky";  // the program's name and mode, as the title bar shows them
    TextLook text = TextLook::Vga;
    Palette palette = Palette::Standard;
    // Plain, or the CRT's scanlines and glow over the shown picture.
    Look look = Look::Plain;
    // The delay unit the game counts in; the player's speed control starts there.
    Micros delay_unit = 1000;
    std::filesystem::path screenshot_folder = ".";  // where F12 writes vorky-0001.png, ...
    // In graphics mode the window keeps the pointer, which steers; a replay,
    // where nobody steers, leaves it free.
    bool grab_in_graphics = true;
    // The steering keys, the gamepads' buttons and sticky buttons.
    Controls controls;
    // Filled in when the window opens and when it closes.
    WindowChoices* choices = nullptr;
    // Called when the X server goes away under the window, in place of
    // platform::session_lost (the module has its own copy of that, the
    // program's knows what to save); it does not return.
    void (*session_lost)() = nullptr;
    // The ghost's paths (none: no ghost), and whether it is shown at the
    // start; Ctrl+F9 shows and hides it.
    GhostSource* ghost = nullptr;
    bool ghost_on = false;
    // A replay's controls (replay_controls.h): its keys go there, and what
    // the replay says of them is shown over the picture. None for a game.
    ReplayControls* replay = nullptr;
};

// No display could be opened.
struct NoDisplay : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Opens the window (throws NoDisplay). Problems that still let the game run,
// such as no audio device, are told once on err.
std::unique_ptr<Host> open_window(const Options& options, std::ostream& err);

}  // namespace platform::sdl
