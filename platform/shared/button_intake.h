#pragma once
// The two buttons the game reads, as the window and the page take them in
// from every source that can hold them (the mouse, touch, gamepads, the
// steering keys; steering.h): a button is held while any source holds it,
// and a press that resumes a pause, or that takes back the pointer the
// player let go, is swallowed: it does not steer until it is let go. With
// sticky buttons a press that steers latches its button, and the next
// press of it lets it go: for a player who cannot hold a button down.

#include <cstdint>

#include "platform/shared/steering.h"

namespace platform {

// What the buttons a source newly pressed are for; the host carries out
// the resume or takes the pointer back.
enum class Press { None, Steers, Resumes, TakesPointer };

class ButtonIntake {
public:
    // Where the game stands when the buttons change.
    struct Around {
        bool paused = false;
        // The player let go of the pointer during a stage: a click of the
        // mouse (no other source) takes it back.
        bool pointer_let_go = false;
    };

    // The source now holds exactly these buttons (bit 0 left, bit 1 right,
    // bit 2 middle).
    Press hold(ButtonSource source, std::int16_t bits, Around around);
    // Every source lets go (the focus went elsewhere), and so does a latch.
    void clear();
    // Sticky buttons on or off; a change lets every latch go.
    void set_sticky(bool on);
    // The latched buttons let go: each stage starts with none, whatever
    // was pressed on the text screens before it.
    void unlatch() { latched_ = 0; }

    // What one source holds.
    std::int16_t of(ButtonSource source) const { return sources_.of(source); }
    // The buttons the game reads: every one held, less the swallowed; with
    // sticky buttons the latched ones.
    std::int16_t game() const { return sticky_ ? latched_ : static_cast<std::int16_t>(held_ & ~swallowed_); }

private:
    ButtonUnion sources_;
    std::int16_t held_ = 0;
    std::int16_t swallowed_ = 0;
    bool sticky_ = false;
    std::int16_t latched_ = 0;
};

}  // namespace platform
