// What the real-time hosts share around the game: a wait on the game's
// clock that a pause stretches and a new delay unit re-times.

#include "platform/shared/host_time.h"

#include <gtest/gtest.h>

using platform::FramePacer;
using platform::HostTime;
using platform::Micros;

namespace {

// A clock that moves only when read (a microsecond) or slept on.
class FakeClock : public platform::PacerClock {
public:
    Micros now() override { return t++; }
    void sleep(Micros us) override { t += us; }
    Micros t = 1'000'000;
};

class HostTimeTest : public testing::Test {
protected:
    FakeClock real;
    FramePacer pacer{real, [](const platform::Frame&, bool) {}};
    HostTime time{real, pacer, 1000};
};

TEST_F(HostTimeTest, AWaitEndsOnTheGameClocksDeadline) {
    const Micros start = real.t;
    const Micros game_start = time.now();
    time.wait_until(game_start + 50'000, [](Micros) { return true; });
    EXPECT_GE(time.now(), game_start + 50'000);
    EXPECT_LT(real.t - start, 51'000);
}

TEST_F(HostTimeTest, APauseDuringAWaitStretchesItByThePause) {
    const Micros game_start = time.now();
    const Micros start = real.t;
    int wakes = 0;
    // Paused at the first wake, resumed after 300 ms of real time.
    time.wait_until(game_start + 50'000, [&](Micros) {
        if (++wakes == 1) {
            EXPECT_TRUE(time.pause());
        }
        if (time.paused() && real.t - start >= 300'000) {
            EXPECT_TRUE(time.resume());
        }
        return true;
    });
    EXPECT_GE(time.now(), game_start + 50'000);
    EXPECT_GE(real.t - start, 300'000 + 40'000);
    EXPECT_EQ(time.card_hz(262), 262u);
}

TEST_F(HostTimeTest, ANewUnitRetimesTheWaitAndTheHostsPollCanEndIt) {
    const Micros game_start = time.now();
    const Micros start = real.t;
    // Twice as long a unit from the first wake: 50 game ms take about 100.
    bool set = false;
    time.wait_until(game_start + 50'000, [&](Micros) {
        if (!set) set = time.set_unit(2000);
        return true;
    });
    EXPECT_GE(real.t - start, 95'000);
    EXPECT_FALSE(time.set_unit(2000));  // no change, nothing to re-time

    const Micros before = real.t;
    time.wait_until(time.now() + 10'000'000, [](Micros) { return false; });
    EXPECT_LT(real.t - before, 20'000);
}

}  // namespace
