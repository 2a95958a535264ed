#pragma once
// The viewer's controls of a replay, between the host that takes them (a
// key in the window, a button or a key in the page) and the replay host
// that carries them out (platform/record/replay_host.h): pause and go on,
// the speeds, a frame at a time, and the jumps between stages. They change
// the pace of the replay and never what the game reads.
//
// What a control did comes back the same way: a note for the host to show
// over the picture, and whether the replay is paused now.

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/shared/pc_keymap.h"

namespace platform {

enum class ReplayControl {
    PauseOrGo,   // pause, or go on when paused
    Frame,       // one frame on, then paused
    Slower,      // the next speed down
    Faster,      // the next speed up
    NextStage,   // to the start of the next stage
    StageStart,  // back to the start of this stage
    FromStart,   // from the beginning
};

// The speeds a viewer steps through, slowest first, as a fraction of the
// recording's own pace; the last runs as fast as the host can draw.
struct ReplaySpeed {
    int numerator;
    int denominator;
    std::string_view name;  // as the note over the picture says it
};
inline constexpr std::array<ReplaySpeed, 7> REPLAY_SPEEDS{{
    {1, 4, "1/4x"},
    {1, 2, "1/2x"},
    {1, 1, "1x"},
    {2, 1, "2x"},
    {4, 1, "4x"},
    {8, 1, "8x"},
    {0, 1, "as fast as it draws"},
}};
inline constexpr std::size_t NORMAL_SPEED = 2;
inline constexpr bool unpaced(std::size_t speed) { return REPLAY_SPEEDS[speed].numerator == 0; }

// The control a key is while a replay plays: Space or Pause pauses and goes
// on, Right a frame, Up and Down faster and slower, Page Down the next
// stage, Page Up the start of this one, Home the beginning. None for any
// other key, and for these with Ctrl or Alt.
std::optional<ReplayControl> replay_control(const KeyPress& press);
// Whether a key held down carries its control out again at each repeat: a
// frame on, a speed on; a pause or a jump is pressed once.
inline bool repeats(ReplayControl control) {
    return control == ReplayControl::Frame || control == ReplayControl::Slower || control == ReplayControl::Faster;
}

// The controls pressed and not yet carried out, and what the replay says
// back.
class ReplayControls {
public:
    void press(ReplayControl control) { pressed_.push_back(control); }
    bool pending() const { return !pressed_.empty(); }
    std::optional<ReplayControl> take() {
        if (pressed_.empty()) return std::nullopt;
        const ReplayControl control = pressed_.front();
        pressed_.pop_front();
        return control;
    }

    // What the replay tells the viewer: a note (empty for none) and whether
    // it is paused now. The host that shows them sets `told`.
    std::function<void(const std::string& note, bool paused)> told;
    void tell(const std::string& note, bool paused) const {
        if (told) told(note, paused);
    }

private:
    std::deque<ReplayControl> pressed_;
};

}  // namespace platform
