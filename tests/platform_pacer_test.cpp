// The frame pacer on a clock that only moves when the pacer reads it or
// sleeps: pauses end on their deadline, frames come at most once a refresh,
// the last frame before a pause is on the screen, the cursor blinks while a
// key is awaited.

#include "platform/shared/pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/text_screen.h"

using platform::Frame;
using platform::FramePacer;
using platform::Micros;
using platform::ShowReason;

namespace {

// Each reading of the clock costs a microsecond (a spin moves on); a sleep
// ends `late` after it was due; a present costs `present_cost`.
class FakeClock : public platform::PacerClock {
public:
    Micros now() override { return t++; }
    void sleep(Micros us) override {
        EXPECT_GT(us, 0);
        longest_sleep = std::max(longest_sleep, us);
        t += us + late;
    }
    void sleep_for_input(Micros us) override {
        ++input_sleeps;
        sleep(us);
    }
    Micros t = 1'000'000;
    Micros late = 0;
    Micros longest_sleep = 0;
    int input_sleeps = 0;
};

struct Shown {
    Micros at;
    const platform::TextScreen* text;
    bool cursor_on;
};

class Pacer : public testing::Test {
protected:
    FakeClock clock;
    Micros present_cost = 0;
    std::vector<Shown> shown;
    FramePacer pacer{clock, [this](const Frame& frame, bool cursor_on) {
                         shown.push_back({clock.t, frame.text, cursor_on});
                         clock.t += present_cost;
                     }};
    platform::TextScreen screens[3];
    // A graphics frame: the pacer never looks inside the surface.
    Frame graphics(int i) { return {&screens[i], reinterpret_cast<const platform::Surface*>(&screens[i])}; }
    static bool go_on(Micros) { return true; }
};

TEST_F(Pacer, APauseEndsOnItsDeadlineNeverBeforeItEvenWhenSleepsEndLate) {
    for (Micros late : {0, 100, 240}) {
        clock.late = late;
        for (Micros length : {0, 1, 249, 250, 251, 1000, 16000, 1'000'000}) {
            const Micros when = clock.t + length;
            pacer.wait_until(when, go_on);
            EXPECT_GE(clock.t, when) << length << " late " << late;
            EXPECT_LE(clock.t, when + 3) << length << " late " << late;
        }
    }
    // A long pause still wakes often for the host's events.
    EXPECT_LE(clock.longest_sleep, FramePacer::PAUSE_POLL_US);
}

TEST_F(Pacer, ShowsAtMostAFrameARefreshAndAlwaysTheLastBeforeAPause) {
    pacer.set_refresh_interval(16667);
    // A tenth of a second of one-millisecond pauses, a new frame before each.
    const Micros start = clock.t;
    int frames = 0;
    while (clock.t - start < 100'000) {
        const Micros t = clock.t;
        pacer.show(graphics(frames % 2), ShowReason::Delay);
        pacer.wait_until(t + 1000, go_on);
        ++frames;
    }
    EXPECT_GT(frames, 90);
    ASSERT_GE(shown.size(), 5u);
    EXPECT_LE(shown.size(), 7u);
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i].at - shown[i - 1].at, 15667) << i;
    // The frame drawn right after a present is shown before the long pause
    // that follows it ends.
    pacer.show(graphics(2), ShowReason::Delay);
    const Micros when = clock.t + 30'000;
    pacer.wait_until(when, go_on);
    EXPECT_EQ(shown.back().text, &screens[2]);
    EXPECT_LT(shown.back().at, when);
    EXPECT_EQ(pacer.presents(), shown.size());
}

TEST_F(Pacer, AFrameForAKeyWaitIsShownAtOnceWhenARefreshAllowsElseAtTheNext) {
    pacer.show(graphics(0), ShowReason::KeyWait);
    ASSERT_EQ(shown.size(), 1u);
    // Too soon after the last: shown by the wait that follows, at the refresh.
    pacer.show(graphics(1), ShowReason::KeyWait);
    EXPECT_EQ(shown.size(), 1u);
    pacer.wait_for_key([&](Micros) { return shown.size() == 2; });
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].text, &screens[1]);
    EXPECT_GE(shown[1].at - shown[0].at, 15667);
    EXPECT_LE(shown[1].at - shown[0].at, 15667 + 10);
}

TEST_F(Pacer, AFrameThatCostsMoreThanThePauseLeftWaitsUntilItIsStale) {
    present_cost = 5000;
    pacer.present_now(graphics(0));  // teaches the pacer what a present costs
    shown.clear();
    clock.t += 100'000;
    // One-millisecond pauses cannot hide a present of five.
    const Micros start = clock.t;
    while (shown.empty() && clock.t - start < 200'000) {
        const Micros t = clock.t;
        pacer.show(graphics(1), ShowReason::Delay);
        pacer.wait_until(t + 1000, go_on);
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_GE(shown[0].at - start, FramePacer::STALE_FRAME_US);
    EXPECT_LE(shown[0].at - start, FramePacer::STALE_FRAME_US + 1100);
    // A pause long enough shows it at once.
    clock.t += 100'000;
    const Micros t = clock.t;
    pacer.show(graphics(2), ShowReason::Delay);
    pacer.wait_until(t + 20'000, go_on);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_LE(shown[1].at - t, 5);
}

TEST_F(Pacer, APauseEndsAtOnceWhenThePollSaysSo) {
    const Micros start = clock.t;
    Micros told = -1;
    pacer.wait_until(start + 30'000'000, [&](Micros left) {
        told = left;
        return false;
    });
    EXPECT_LE(clock.t - start, 5);
    EXPECT_GE(told, 30'000'000 - 5);
    // The poll runs at each wake and hears what is left.
    std::vector<Micros> lefts;
    pacer.wait_until(clock.t + 35'000, [&](Micros left) {
        lefts.push_back(left);
        return true;
    });
    ASSERT_GE(lefts.size(), 4u);
    EXPECT_GT(lefts.front(), 34'000);
    EXPECT_LE(lefts.back(), FramePacer::SPIN_US);
}

TEST_F(Pacer, TheCursorBlinksWhileAKeyIsAwaitedAndTheWaitWakesForTheHost) {
    pacer.show({&screens[0], nullptr}, ShowReason::KeyWait);
    ASSERT_EQ(shown.size(), 1u);
    const Micros start = clock.t;
    Micros poll_left = 0;
    pacer.wait_for_key([&](Micros left) {
        poll_left = left;
        return clock.t - start >= 1'000'000;
    });
    EXPECT_EQ(poll_left, FramePacer::KEY_POLL_US);
    // A second: about four changes of the cursor, each on its boundary.
    ASSERT_GE(shown.size(), 5u);
    ASSERT_LE(shown.size(), 6u);
    for (std::size_t i = 1; i < shown.size(); ++i) {
        EXPECT_NE(shown[i].cursor_on, shown[i - 1].cursor_on) << i;
        EXPECT_LE(shown[i].at % FramePacer::CURSOR_BLINK_US, 5) << i;
        EXPECT_EQ(shown[i].text, &screens[0]);
    }
    EXPECT_GT(clock.input_sleeps, 0);
    EXPECT_LE(clock.longest_sleep, FramePacer::KEY_POLL_US);
    // Graphics has no cursor: nothing more is shown while a key is awaited.
    pacer.present_now(graphics(1));
    const std::size_t after = shown.size();
    const Micros t = clock.t;
    pacer.wait_for_key([&](Micros) { return clock.t - t >= 1'000'000; });
    EXPECT_EQ(shown.size(), after);
}

TEST_F(Pacer, AKeyAlreadyThereEndsTheWaitWithoutSleeping) {
    pacer.wait_for_key([](Micros) { return true; });
    EXPECT_EQ(clock.input_sleeps, 0);
    EXPECT_TRUE(shown.empty());
}

}  // namespace
