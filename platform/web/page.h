#pragma once
// What the browser host asks of the page around it: the clock, the waits
// that yield to the browser, the canvas, and what the page's own controls
// show. The page itself (page.js and the scripts beside it) answers through
// page_bridge.cpp; a test can stand in for it, so the host knows no
// Emscripten.

#include <cstdint>
#include <string>

#include "platform/host.h"
#include "platform/shared/picture.h"

namespace platform::web {

// What the page wakes a wait on, besides its time.
inline constexpr int WAKE_AT_ONCE = 1;  // as soon as the browser has done its own work
inline constexpr int WAKE_ON_INPUT = 2;

// What the game waits for from the keyboard, as the page is told it: a
// touch screen shows keys or its keyboard to match.
inline constexpr int WANTS_NOTHING = 0;
inline constexpr int WANTS_KEYS = 1;
inline constexpr int WANTS_LINE = 2;

class WebHost;

class Page {
public:
    virtual ~Page() = default;

    // The page's events (its keys, the pointer, the canvas's size, ...) go
    // to the host from now on, until stop().
    virtual void start(WebHost& host) = 0;
    virtual void stop() = 0;
    // The page's clock, in microseconds from some moment before the program.
    virtual Micros clock() = 0;
    // Yields to the browser for timeout_ms (no time when negative) or until
    // what wake_on names happens; the game's loop goes on afterwards.
    virtual void wait(double timeout_ms, int wake_on) = 0;

    // The piece of the canvas's pixels (in the canvas's byte order, R, G, B,
    // A, `width` a row) that changed.
    virtual void present(const std::uint32_t* pixels, int width, const Rect& part) = 0;
    // The program's icon, size x size pixels in the canvas's byte order.
    virtual void set_icon(const std::uint32_t* pixels, int size) = 0;
    // A stage (graphics) or a text screen: during a stage the canvas holds the pointer.
    virtual void set_graphics(bool graphics) = 0;
    virtual void set_paused(bool paused) = 0;
    virtual void set_title(const std::string& title) = 0;
    // What the game waits for (WANTS_*), the keys the screen names, and what
    // each does in every language: a line a key, each language's words
    // after a tab, in the order of LANGUAGE_NAMES (UTF-8; empty where
    // unknown).
    virtual void wants(int what, const std::string& keys, const std::string& meanings) = 0;
    // The text screen's words, for the page's screen reader, and their language.
    virtual void screen_words(const std::string& words) = 0;
    virtual void set_language(const std::string& code) = 0;
    // The page's sound controls show this.
    virtual void show_volume(int volume, bool muted) = 0;
    // The page's ghost controls: the program has a ghost, shown from the
    // start or not; the ghost was shown or hidden by its key.
    virtual void offer_ghost(bool on) = 0;
    virtual void ghost_shown(bool on) = 0;
    // A replay plays: the page offers its controls, and shows whether it is
    // paused.
    virtual void offer_replay() = 0;
    virtual void replay_paused(bool paused) = 0;
    // The splits at a stage's result, beside the picture: lines of UTF-8
    // text, one a line; none to take them away.
    virtual void show_splits(const std::string& lines) = 0;
    // The file (in the program's files) is offered for download.
    virtual void offer_recording(const std::string& file) = 0;
    // The program has ended with this exit code.
    virtual void finish(int code) = 0;
};

}  // namespace platform::web
