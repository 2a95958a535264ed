// The keys of a replay's controls, as the window and the page read them
// (both name their keys as the PC's key table does).

#include <gtest/gtest.h>

#include <optional>

#include "platform/shared/replay_controls.h"

namespace {

using platform::KeyPress;
using platform::PcKey;
using platform::ReplayControl;

// The flags go in the order Ctrl, Alt, Shift, so press(PcKey::Home, false, false, true) is
// Shift+Home.
KeyPress press(PcKey key, bool ctrl = false, bool alt = false, bool shift = false) {
    KeyPress p;
    p.key = key;
    p.ctrl = ctrl;
    p.alt = alt;
    p.shift = shift;
    return p;
}

TEST(ReplayControlKeys, EachControlHasItsKeyAndCtrlOrAltKeepTheirOwnMeaning) {
    const struct {
        // This member hides the function press only inside the struct; the rows below lie outside
        // its scope and still call the function.
        KeyPress press;
        // Empty where the key press must not act as a replay control.
        std::optional<ReplayControl> control;
    } cases[] = {
        {press(PcKey::Space), ReplayControl::PauseOrGo},
        {press(PcKey::Pause), ReplayControl::PauseOrGo},
        {press(PcKey::Right), ReplayControl::Frame},
        {press(PcKey::Down), ReplayControl::Slower},
        {press(PcKey::Up), ReplayControl::Faster},
        {press(PcKey::PageDown), ReplayControl::NextStage},
        {press(PcKey::PageUp), ReplayControl::StageStart},
        {press(PcKey::Home), ReplayControl::FromStart},
        {press(PcKey::Home, false, false, true), ReplayControl::FromStart},  // Shift changes nothing
        {press(PcKey::Pause, true), std::nullopt},                           // Ctrl+Pause is Ctrl-Break
        {press(PcKey::Right, false, true), std::nullopt},
        {press(PcKey::Left), std::nullopt},
        {press(PcKey::Escape), std::nullopt},
        {press(PcKey::F12), std::nullopt},                 // a screenshot
        {press(PcKey::Enter, false, true), std::nullopt},  // full screen
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::replay_control(c.press), c.control) << static_cast<int>(c.press.key);
}

TEST(ReplaySpeeds, RunFromAQuarterToEightTimesAndThenUnpaced) {
    ASSERT_EQ(platform::REPLAY_SPEEDS[platform::NORMAL_SPEED].name, "1x");
    // Starts at 1 because each entry is compared with the one before it, and stops short of the
    // last, which is unpaced and so has no pace to double.
    for (std::size_t i = 1; i + 1 < platform::REPLAY_SPEEDS.size(); ++i) {
        // Cross-multiplying keeps the comparison in whole numbers, with no rounding: a step from
        // 1/4 to 1/2 compares 1 * 4 with 2 * 1 * 2.
        const auto& slower = platform::REPLAY_SPEEDS[i - 1];
        const auto& faster = platform::REPLAY_SPEEDS[i];
        // Each step doubles the pace.
        EXPECT_EQ(faster.numerator * slower.denominator, 2 * slower.numerator * faster.denominator) << faster.name;
        EXPECT_FALSE(platform::unpaced(i));
    }
    // The last index alone has to be unpaced, so an entry added at the fast end belongs before it.
    EXPECT_TRUE(platform::unpaced(platform::REPLAY_SPEEDS.size() - 1));
}

}  // namespace
