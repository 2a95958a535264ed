#pragma once
// A driver that plays a stage from the picture alone, as a player at the
// mouse would. It knows the rules a player learns: the car is the blue disc,
// green ends the stage, each frame the car steps 10 pixels and then turns 20
// degrees left or right on one button or steps once more on both, and only
// where a frame's movement ends is tested. It knows nothing of the track:
// it sees the car in the picture shown during the pause (car_sight.h), maps
// how far each pixel is from the verge (clearance_map.h), and answers each
// mouse read by searching its own candidate moves against that map, keeping
// the way it found as its plan (plan.h). Where a circle on one button fits
// it circles; elsewhere it drives on, keeping clear of the verge; once it
// has driven enough frames it heads for the verge to end the stage.
//
// Plain data over a read-only 640x480 picture of colour indices: no host.
// The rules it knows are the game's own (game/rules.h).

#include <cstdint>
#include <optional>
#include <vector>

#include "autopilot/car_sight.h"
#include "autopilot/clearance_map.h"
#include "autopilot/plan.h"
#include "game/rules.h"

namespace autopilot {

struct DriverOptions {
    // Frames driven before the driver heads for the verge: what a stage
    // needs to lead to the next one.
    int leave_at = game::PASS;
};

class Driver {
public:
    explicit Driver(DriverOptions options = {});

    // A new stage: graphics mode has just been entered.
    void begin();
    // The picture as it is shown during the pause, with the car on it.
    void see(const Picture& picture);
    // The buttons for this mouse read; the picture is the track with the car
    // erased from it, as the pixel test will find it.
    std::int16_t decide(const Picture& picture);

    // Mouse reads answered since the stage began.
    int frames() const { return frames_; }
    // Where the driver believes the car is (unrounded) and which way it
    // points in degrees (0 east, counter-clockwise), once it knows.
    std::optional<Point> position() const { return sight_.position(); }
    std::optional<double> heading() const { return sight_.heading(); }

private:
    bool circle_safe(const CarState& s, int turn, int margin) const;
    bool could_circle(const CarState& s) const;

    std::int16_t drive(const CarState& s);
    std::int16_t search(const CarState& s);
    bool widen(std::size_t from, std::size_t to);
    bool visited(const CarState& s);
    std::optional<std::size_t> circling_goal(std::size_t from, std::size_t to) const;
    std::int16_t leave(const CarState& s, const Picture& picture) const;
    std::optional<std::int16_t> choose(const Picture& picture, int frame);
    void account(std::int16_t buttons);

    DriverOptions options_;
    int frames_ = 0;
    CarSight sight_;
    ClearanceMap map_;
    Plan plan_;
    std::int16_t last_buttons_ = NO_BUTTON;
    std::optional<std::int16_t> planned_;  // chosen during the pause

    // Work space of the search, kept between reads: every state kept, the
    // states of the depth being searched, and those seen at it.
    std::vector<SearchNode> tree_, next_;
    struct Visit {
        std::uint32_t mark, key;
    };
    std::vector<Visit> visited_;
    std::uint32_t visit_mark_ = 0;
};

}  // namespace autopilot
