// The game's own time and the player's speed control: a paused clock
// stands still, a longer delay unit makes the game's time run slower, and
// the unit steps by about a quarter between 0.1 and 10 ms.

#include <gtest/gtest.h>

#include "platform/shared/delay_unit.h"
#include "platform/shared/game_clock.h"

using namespace platform;

namespace {

TEST(DelayUnit, StepsByAboutAQuarterBetweenATenthAndTenMilliseconds) {
    // From the default both ways to the ends, every step 20-30 %.
    Micros unit = 1000;
    int steps = 0;
    for (Micros next = longer_delay_unit(unit); next != unit; unit = next, next = longer_delay_unit(unit)) {
        EXPECT_GE(next * 100, unit * 120) << unit;
        EXPECT_LE(next * 100, unit * 130) << unit;
        ++steps;
    }
    EXPECT_EQ(unit, LONGEST_DELAY_UNIT);
    EXPECT_EQ(steps, 10);
    for (Micros next = shorter_delay_unit(unit); next != unit; unit = next, next = shorter_delay_unit(unit)) {
        EXPECT_LT(next, unit);
        ++steps;
    }
    EXPECT_EQ(unit, SHORTEST_DELAY_UNIT);
    EXPECT_EQ(steps, 30);
    // The way back lands on the default again.
    for (int i = 0; i < 10; ++i) unit = longer_delay_unit(unit);
    EXPECT_EQ(unit, 1000);
}

TEST(DelayUnit, AUnitOffTheStepsGoesToTheNearestStepThatWay) {
    struct Case {
        Micros unit, longer, shorter;
    };
    const Case cases[] = {
        {700, 800, 630}, {1001, 1250, 1000}, {1, 100, 1}, {50, 100, 50}, {20000, 20000, 10000}, {9999, 10000, 8000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(longer_delay_unit(c.unit), c.longer) << c.unit;
        EXPECT_EQ(shorter_delay_unit(c.unit), c.shorter) << c.unit;
    }
    EXPECT_EQ(describe_delay_unit(1250), "delay unit 1.25 ms");
    EXPECT_EQ(describe_delay_unit(100), "delay unit 0.1 ms");
    EXPECT_EQ(describe_delay_unit(10000), "delay unit 10 ms");
}

TEST(GameClock, StandsStillWhilePausedAndRunsOnFromWhereItStopped) {
    GameClock clock(1000);
    EXPECT_EQ(clock.at(5000), 5000);
    clock.pause(5000);
    EXPECT_TRUE(clock.paused());
    EXPECT_EQ(clock.at(100000), 5000);
    EXPECT_EQ(clock.real_at(6000), GameClock::NEVER);
    EXPECT_EQ(clock.real_at(5000), 5000);
    clock.pause(200000);  // a second pause changes nothing
    clock.resume(300000);
    EXPECT_FALSE(clock.paused());
    EXPECT_EQ(clock.at(300000), 5000);
    EXPECT_EQ(clock.at(301000), 6000);
    EXPECT_EQ(clock.real_at(6000), 301000);
    clock.resume(400000);  // not paused: nothing to resume
    EXPECT_EQ(clock.at(401000), 106000);
}

TEST(GameClock, ALongerUnitRunsTheGamesTimeSlower) {
    GameClock clock(1000);
    clock.set_unit(2000, 10000);
    EXPECT_EQ(clock.unit(), 2000);
    // Ten units of the game (10 ms of its time) now take 20 ms.
    EXPECT_EQ(clock.at(10000), 10000);
    EXPECT_EQ(clock.at(30000), 20000);
    EXPECT_EQ(clock.real_at(20000), 30000);
    clock.set_unit(100, 30000);
    EXPECT_EQ(clock.at(31000), 30000);
    EXPECT_EQ(clock.real_at(30000), 31000);
    // Odd units round the real time up: the game's time has got there.
    clock.set_unit(315, 31000);
    const Micros when = clock.real_at(30001);
    EXPECT_GE(clock.at(when), 30001);
    EXPECT_LT(clock.at(when - 1), 30001);
    // A change while paused takes effect on resuming.
    clock.pause(40000);
    const Micros frozen = clock.at(40000);
    clock.set_unit(1000, 50000);
    EXPECT_EQ(clock.at(60000), frozen);
    clock.resume(70000);
    EXPECT_EQ(clock.at(71000), frozen + 1000);
}

}  // namespace
