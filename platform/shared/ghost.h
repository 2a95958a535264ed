#pragma once
// The ghost: a second car that follows the path a kept run (or a recording)
// drove in the same stage, frame for frame, drawn over the picture a host
// shows and never into the game's surface. The game's pixel tests, its
// points and its transcript cannot see it.
//
// A path is the car's pixel at each pause shown in a stage: one per frame,
// and last the end tone's, where the car stood on the verge. The car's path
// does not depend on the processor class (only its time does), so at the
// player's frame k the ghost stands where that run's car stood at its frame k.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/host.h"
#include "platform/shared/picture.h"

namespace platform {

constexpr int GHOST_STAGES = 5;

struct GhostPoint {
    std::int16_t x = 0;
    std::int16_t y = 0;
    bool operator==(const GhostPoint&) const = default;
};

struct GhostPath {
    std::vector<GhostPoint> points;
    bool operator==(const GhostPath&) const = default;
};

// A path for each stage, 1 to 5 at [0] to [4]; none for a stage not driven.
using GhostPaths = std::array<std::optional<GhostPath>, GHOST_STAGES>;

// Follows what a host is told and shown: which stage is driven, and how
// many of its pauses have been shown.
class StageFollower {
public:
    // The game's word that stage k begins (Host::stage_begins): the next
    // entry into graphics mode is that stage's drive.
    // (A replay that starts its game again plays it on a new surface, whose
    // count of entries starts again: the word alone marks the next entry.)
    void stage_begins(int stage) {
        coming_ = stage >= 1 && stage <= GHOST_STAGES ? stage : 0;
        told_ = true;
    }
    // Returns true when this show is the first pause of a stage.
    bool observe(const Frame& frame, ShowReason reason);
    // The stage being driven, 1 to 5; 0 outside a stage (and in graphics
    // mode that no stage's beginning led to).
    int stage() const { return stage_; }
    // The pauses of the stage shown so far, less one: the index of the
    // frame shown now.
    std::size_t frame() const { return pauses_ == 0 ? 0 : pauses_ - 1; }

private:
    unsigned entry_ = 0;
    int coming_ = 0;
    bool told_ = false;
    int stage_ = 0;
    std::size_t pauses_ = 0;
};

// Where the paths come from: a recording named on the command line, or the
// best kept run that reached the stage. Asked once at each stage's first
// pause, so a source may compute a path then.
class GhostSource {
public:
    virtual ~GhostSource() = default;
    // The path for the stage (1 to 5), or none.
    virtual std::optional<GhostPath> path(int stage) = 0;
};

// A source of paths computed beforehand.
class FixedGhostSource : public GhostSource {
public:
    explicit FixedGhostSource(GhostPaths paths) : paths_(std::move(paths)) {}
    std::optional<GhostPath> path(int stage) override;

private:
    GhostPaths paths_;
};

// Where the ghost stands in the frame shown now.
struct GhostPlace {
    GhostPoint at;
    bool ended = false;  // that run's stage was over: the ghost stays where it met the verge
    bool operator==(const GhostPlace&) const = default;
};

// The ghost's place at frame k of a path; none for an empty path.
std::optional<GhostPlace> ghost_place(const GhostPath& path, std::size_t frame);

// The ghost's colour: white, far from every colour a stage shows in every
// colour set (the verge, the tracks, the car, the count).
constexpr std::uint32_t GHOST_COLOUR = 0xFFFFFFFF;
// The outline's radius: two pixels round the car's disc (radius 7), so that
// it shows even where it stands on the car.
constexpr int GHOST_RADIUS = 9;

// Draws the ghost over a 640x480 picture of the graphics surface: every
// other pixel of a circle round the car's disc, a faint outline; an ended
// ghost gets a cross inside it. Pixels off the picture are left out.
void draw_ghost(Picture& picture, const GhostPlace& place);

// The ghost of one host: follows the shows, asks the source at each stage's
// first pause, and draws over the shown picture when it is switched on.
class Ghost {
public:
    explicit Ghost(GhostSource* source = nullptr, bool on = true) : source_(source), on_(source != nullptr && on) {}

    bool available() const { return source_ != nullptr; }
    bool on() const { return on_; }
    // Switches it; without a source it stays off. Returns whether it is on.
    bool toggle() { return set_on(!on_); }
    bool set_on(bool on) {
        on_ = source_ != nullptr && on;
        return on_;
    }

    // Called with the game's every word that a stage begins, and with every
    // show, whether the host puts it on the screen or not.
    void stage_begins(int stage) { follower_.stage_begins(stage); }
    void observe(const Frame& frame, ShowReason reason);
    // Where the ghost stands in the frame last observed; none outside a
    // stage or without a path for it.
    std::optional<GhostPlace> place() const;
    // Over the picture of a graphics frame, when on.
    void draw(const Frame& frame, Picture& picture) const;

private:
    GhostSource* source_;
    bool on_;
    StageFollower follower_;
    std::optional<GhostPath> path_;
};

}  // namespace platform
