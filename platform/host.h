#pragma once
// The one place where the outside world meets the program: keys arrive, the
// mouse is read, time passes, the speaker sounds and the screen is shown.
// The window host, the browser host and the headless host implement it, and
// hosts in front of hosts (host_wrapper.h) pass it on; nothing above the
// platform layer knows which one runs.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Surface;
class TextScreen;

// What the player sees right now: the text screen, or the graphics surface
// while graphics mode is on.
struct Frame {
    const TextScreen* text = nullptr;   // always set
    const Surface* graphics = nullptr;  // set while graphics mode is on
};

// Why the screen is being shown: the headless host writes pictures at some
// of these moments; the window and the page pace their pictures by them,
// and their ghosts count a stage's frames (its pauses).
enum class ShowReason { Delay, KeyWait, CloseGraph, Exit };

// One item of the key stream.
struct KeyEvent {
    enum class Kind { Byte, Break, Close, EndOfInput } kind = Kind::Byte;
    std::uint8_t byte = 0;  // the code-page-437 byte when kind is Byte
};

// An event that can arrive while the program is not reading keys.
enum class Interrupt { None, Break, Close };

struct MouseState {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
};

// What the keys the game reads next are for: one key at a time (a menu, the
// wait for Esc) or a typed line (the name).
enum class KeyUse { Single, Line };

// Microseconds on the host's clock (real or virtual).
using Micros = std::int64_t;

class Host {
public:
    virtual ~Host() = default;

    // Shows the frame. Called when a pause or a wait for a key begins, so the
    // player sees what was drawn before it; the host may skip a frame that
    // comes sooner than the display can show it.
    virtual void show(const Frame& frame, ShowReason reason) = 0;

    // Blocks until the next item of the key stream arrives.
    virtual KeyEvent next_key() = 0;
    // Told before the keys of a key read or of a line are read; a host may
    // offer the player keys or a keyboard to match. Changes nothing the
    // game reads.
    virtual void reading_keys(KeyUse use) = 0;

    // Ctrl-Break or a closed window that came while no key was being read.
    // Returns each such event once.
    virtual Interrupt poll_interrupt() = 0;

    // Mouse driver reset: true when a mouse is present.
    virtual bool mouse_reset() = 0;
    // The mouse's state at this moment.
    virtual MouseState mouse_read() = 0;

    virtual Micros now() = 0;
    // Returns at the given moment (at once when it has passed).
    virtual void wait_until(Micros when) = 0;

    virtual void sound(unsigned hz) = 0;
    virtual void nosound() = 0;

    // Whether graphics mode can be entered at all.
    virtual bool graphics_available() = 0;

    // Told as stage k (1 to 5) of a game begins, before its title is
    // written: the stage's own number, whatever language the screens speak,
    // so a host follows the stages without reading their texts (the ghost
    // races the path of the stage whose graphics mode comes next). Changes
    // nothing the game reads, and no recording holds it: a replay's game
    // tells it again.
    virtual void stage_begins(int /*stage*/) {}

    // Told by the program around the game at a stage's result: lines of
    // code-page-437 text (the stage's points beside the player's bests) to
    // show beside the game's picture, never in it, for as long as the text
    // screen shown next stands (until it is cleared). Changes nothing the
    // game reads, and no recording holds it.
    virtual void stage_splits(const std::vector<std::string>& /*lines*/) {}
};

}  // namespace platform
