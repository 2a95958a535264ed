/*
 * Maps one key press to a replay control and keeps no state; whether a held key may act again is
 * answered separately by repeats().
 */
#include "platform/shared/replay_controls.h"

namespace platform {

std::optional<ReplayControl> replay_control(const KeyPress& press) {
    // Tested ahead of the switch, so no case below has to look at the modifiers.
    if (press.ctrl || press.alt) return std::nullopt;
    switch (press.key) {
        case PcKey::Space:
        case PcKey::Pause: return ReplayControl::PauseOrGo;
        case PcKey::Right: return ReplayControl::Frame;
        case PcKey::Down: return ReplayControl::Slower;
        case PcKey::Up: return ReplayControl::Faster;
        case PcKey::PageDown: return ReplayControl::NextStage;
        case PcKey::PageUp: return ReplayControl::StageStart;
        case PcKey::Home: return ReplayControl::FromStart;
        default: return std::nullopt;
    }
}

}  // namespace platform
