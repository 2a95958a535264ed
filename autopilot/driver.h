#pragma once
// A driver that plays a stage from the picture alone, as a player at the
// mouse would. It knows the rules a player learns: the car is the blue disc,
// green ends the stage, each frame the car steps 10 pixels and then turns 20
// degrees left or right on one button or steps once more on both, and only
// where a frame's movement ends is tested. It knows nothing of the track:
// it finds the car in the picture shown during the pause, works out the
// car's heading from how it moves, and answers each mouse read by searching
// its own candidate moves against the pixels. Where a circle on one button
// fits it circles; elsewhere it drives on, keeping clear of the verge; once
// it has driven enough frames it heads for the verge to end the stage.
//
// Plain data over a read-only 640x480 picture of colour indices: no host.
// The rules it knows are the game's own (game/rules.h).

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/rules.h"
#include "platform/surface.h"

namespace autopilot {

using platform::SCREEN_HEIGHT;
using platform::SCREEN_WIDTH;

using Picture = std::array<std::uint8_t, SCREEN_WIDTH * SCREEN_HEIGHT>;

// Buttons as the mouse gives them: bit 0 left, bit 1 right.
constexpr std::int16_t NO_BUTTON = 0;
constexpr std::int16_t LEFT_BUTTON = game::LEFT;
constexpr std::int16_t RIGHT_BUTTON = game::RIGHT;
constexpr std::int16_t BOTH_BUTTONS = game::BOTH;

struct DriverOptions {
    // Frames driven before the driver heads for the verge: what a stage
    // needs to lead to the next one.
    int leave_at = game::PASS;
};

struct Point {
    double x = 0;
    double y = 0;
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
    std::optional<Point> position() const;
    std::optional<double> heading() const;

    // The car's pixel in a picture, searched near hint first: the centre of
    // the blue disc of radius 7. Nothing when there is no such disc.
    static std::optional<std::array<int, 2>> find_car(const Picture& picture,
                                                      std::optional<std::array<int, 2>> hint = std::nullopt);

private:
    struct Candidate {
        double cos_h, sin_h;  // the heading at the origin
        double xlo, xhi, ylo, yhi;  // where the origin's unrounded position can lie
    };
    struct State {
        Point p;
        int k;  // heading: the origin's heading plus k times 20 degrees
    };

    void observe(std::array<int, 2> car);
    void start_candidates(double around, double spread);
    std::optional<State> state() const;
    Point travelled(const Candidate& c) const;
    Point step(int k, int steps = 1) const;

    // The map of clearance: for each pixel its distance to the nearest pixel
    // the car must not end a frame on, in thirds of a pixel, up to 255.
    // Brings the map up to the picture, the car's disc (when given) taken as
    // track; whether anything new blocks the way.
    bool update_map(const Picture& picture, std::optional<std::array<int, 2>> car);
    void relax(int x0, int y0, int x1, int y1);
    std::uint8_t& clear_at(int x, int y);
    int clearance(Point p) const;
    bool safe(Point p, int margin) const;
    bool circle_safe(const State& s, int turn, int margin) const;

    State move(const State& s, int buttons) const;
    std::int16_t drive(const State& s);
    void make_plan(std::size_t node);
    std::int16_t leave(const State& s, const Picture& picture) const;
    std::optional<std::int16_t> choose(const Picture& picture, int frame);
    void account(std::int16_t buttons);

    DriverOptions options_;
    int frames_ = 0;

    // Memory of the car: the pixel it was first seen on, how far it has gone
    // since then as if it had started heading east, and its turns.
    std::optional<std::array<int, 2>> origin_;
    std::optional<std::array<int, 2>> last_seen_;
    Point travelled_{};
    int turns_ = 0;
    std::vector<Candidate> candidates_;
    std::int16_t last_buttons_ = NO_BUTTON;
    std::optional<std::int16_t> planned_;  // chosen during the pause
    // The steps of the 18 headings, once the heading is known.
    std::array<Point, 18> steps_{};

    std::vector<std::uint8_t> seen_;   // the picture as last mapped
    std::vector<std::uint8_t> clear_;  // the clearance map, with a border
    bool mapped_ = false;

    // Work space of the search, kept between reads.
    struct Node {
        State s;
        int parent;  // in tree_, -1 for the state searched from
        int action;  // the buttons that led here from it
        int score;
    };
    std::vector<Node> tree_, next_;
    // The buttons of the frames ahead as last planned.
    std::vector<std::int16_t> plan_;
    struct Visit {
        std::uint32_t mark, key;
    };
    std::vector<Visit> visited_;
    std::uint32_t visit_mark_ = 0;
};

}  // namespace autopilot
