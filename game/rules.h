#pragma once
// The game's own rules in one place: the colours of the drive, what ends a
// stage, the points that take a driver on, and the five stages.

#include <array>
#include <cstdint>

#include "platform/colours.h"
#include "platform/language.h"
#include "platform/surface.h"

namespace grafiikka {
class Grafiikka;
}

namespace game {

// The car, and the count from PASS points on, are blue; below it, red.
constexpr std::uint16_t CAR = platform::colours::BLUE;
constexpr std::uint16_t COUNT_BELOW_PASS = platform::colours::RED;
// Green is the verge: a car whose tested pixel is green ends its stage.
constexpr std::uint16_t VERGE = platform::colours::GREEN;
// The points a stage needs for the run to go on.
constexpr std::int16_t PASS = 500;

// The car: a disc of this radius, stepping STEP pixels a frame; a button
// turns it TURN degrees, both together give it a second step.
constexpr std::uint16_t CAR_RADIUS = 7;
constexpr double STEP = 10;
constexpr double TURN = 20;

// The mouse buttons the drive reads: left turns left, right turns right,
// both give a second step; any other value drives straight on.
constexpr std::int16_t LEFT = 1;
constexpr std::int16_t RIGHT = 2;
constexpr std::int16_t BOTH = 3;

// Whether the car's tested pixel ends its stage. Off the screen there is
// nothing to drive on: it counts as the verge, as if the screen were framed
// by it, so a car that leaves the screen (stage 1's ring touches its top
// edge) ends its stage there instead of driving on out of sight for ever.
inline bool on_verge(const platform::Surface& surface, int x, int y) {
    const std::uint16_t pixel = surface.GETPIXEL(x, y);  // outside graphics mode, this throws
    return !platform::on_surface(x, y) || pixel == VERGE;
}

// The starting pause between frames (PROSESSORI) that the processor
// question sets for each class, 1 (386), 2 (486) and 3 (Pentium); 0 for
// none. And the class of a pause.
constexpr std::int16_t class_pause(int processor) {
    return processor == 1 ? 300 : processor == 2 ? 600 : processor == 3 ? 1000 : 0;
}
constexpr int pause_class(std::int16_t pause) {
    for (int processor = 1; processor <= 3; ++processor)
        if (class_pause(processor) == pause) return processor;
    return 0;
}

// Stage 2 keeps its own countdown with fixed pauses; the others pause as
// long as the processor's class says.
enum class Countdown { ByProcessor, FixedPauses };

struct Stage {
    // "Erikoiskoe 1!", one column a language.
    platform::Text title;
    Countdown countdown;
    double start_x, start_y;
    // The stage's background colour: the car is erased in it.
    std::uint16_t erase;
    // Draws the track in graphics mode already entered: the track is the
    // background colour, everything green is the verge.
    void (*draw)(platform::Surface& surface, grafiikka::Grafiikka& unit);
};

constexpr int STAGES = 5;
extern const std::array<Stage, STAGES> STAGE_TABLE;

// Stage k, 1 to 5.
inline const Stage& stage(int k) { return STAGE_TABLE[static_cast<std::size_t>(k - 1)]; }

}  // namespace game
