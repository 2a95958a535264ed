#pragma once
// Seeing the car: the blue disc found in the picture, and from where it is
// seen frame after frame, where the car is (unrounded) and which way it
// points. A player learns this much by watching: the car steps 10 pixels a
// frame and turns 20 degrees on one button or steps once more on both, but
// where it started and its first heading are not shown; each sighting, a
// whole pixel, narrows them down.
//
// Plain data over a read-only 640x480 picture of colour indices: no host.

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <vector>

#include "game/rules.h"
#include "platform/surface.h"

namespace autopilot {

using platform::SCREEN_HEIGHT;
using platform::SCREEN_WIDTH;

using Picture = std::array<std::uint8_t, SCREEN_WIDTH * SCREEN_HEIGHT>;
using Pixel = std::array<int, 2>;

// Buttons as the mouse gives them: bit 0 left, bit 1 right.
constexpr std::int16_t NO_BUTTON = 0;
constexpr std::int16_t LEFT_BUTTON = game::LEFT;
constexpr std::int16_t RIGHT_BUTTON = game::RIGHT;
constexpr std::int16_t BOTH_BUTTONS = game::BOTH;

// The car's step in pixels and its turn in radians, from the game's rules.
constexpr double STEP = game::STEP;
constexpr double TURN = game::TURN * std::numbers::pi / 180;

// 360 degrees in turns of 20.
constexpr int HEADINGS = 18;
static_assert(HEADINGS * game::TURN == 360);

inline int wrap(int k) { return ((k % HEADINGS) + HEADINGS) % HEADINGS; }

// A pixel as the surface takes an unrounded coordinate: the nearest, a half
// away from zero.
inline long pixel_of(double v) { return std::lround(v); }

struct Point {
    double x = 0;
    double y = 0;
};

// Where the car is and which way it points: the heading of the pixel where
// it was first seen plus k turns.
struct CarState {
    Point p;
    int k;
};

// The car's pixel in a picture, searched near hint first: the centre of the
// blue disc of radius 7. Nothing when there is no such disc.
std::optional<Pixel> find_car(const Picture& picture, std::optional<Pixel> hint = std::nullopt);

class CarSight {
public:
    CarSight();

    // A new stage: nothing seen yet.
    void begin();
    // Looks for the car in the picture shown during the pause, near where it
    // is believed to be first, and learns from where it is: its pixel.
    std::optional<Pixel> look(const Picture& picture);
    // The car moved a frame on these buttons.
    void moved(std::int16_t buttons);

    // Where the car is believed to be, once its heading is known.
    std::optional<CarState> state() const;
    std::optional<Point> position() const;
    // Degrees, 0 east, counter-clockwise.
    std::optional<double> heading() const;

    // Where a frame on these buttons takes the car from s, and a step of
    // heading k, in the heading believed.
    CarState move(const CarState& s, int buttons) const;
    Point step(int k, int steps = 1) const;

private:
    struct Candidate {
        double cos_h, sin_h;        // the heading at the origin
        double xlo, xhi, ylo, yhi;  // where the origin's unrounded position can lie
    };

    void observe(Pixel car);
    void start_candidates(double around, double spread);
    Point travelled(const Candidate& c) const;

    // Memory of the car: the pixel it was first seen on, how far it has gone
    // since then as if it had started heading east, and its turns.
    std::optional<Pixel> origin_;
    std::optional<Pixel> last_seen_;
    Point travelled_{};
    int turns_ = 0;
    std::vector<Candidate> candidates_;
    // The steps of the 18 headings, once the heading is known.
    std::array<Point, HEADINGS> steps_{};
};

}  // namespace autopilot
