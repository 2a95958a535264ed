#include "platform/shared/ghost.h"

#include "platform/surface.h"

namespace platform {

bool StageFollower::observe(const Frame& frame, ShowReason reason) {
    if (frame.graphics == nullptr) {
        stage_ = 0;
        pauses_ = 0;
        return false;
    }
    if (reason != ShowReason::Delay) return false;
    bool first = false;
    if (frame.graphics->entries() != entry_ || told_) {
        // The first pause after an entry into graphics mode: the drive of
        // the stage the game said begins, or of none.
        entry_ = frame.graphics->entries();
        stage_ = coming_;
        coming_ = 0;
        told_ = false;
        pauses_ = 0;
        first = stage_ != 0;
    }
    ++pauses_;
    return first;
}

std::optional<GhostPath> FixedGhostSource::path(int stage) {
    if (stage < 1 || stage > GHOST_STAGES) return std::nullopt;
    return paths_[static_cast<std::size_t>(stage - 1)];
}

// With three points, frames 0 and 1 take their own; frame 2 and all later ones hold the last,
// marked ended.
std::optional<GhostPlace> ghost_place(const GhostPath& path, std::size_t frame) {
    if (path.points.empty()) return std::nullopt;
    // The last point is where the run's car stood at its end tone, on the verge.
    const std::size_t last = path.points.size() - 1;
    if (frame < last) return GhostPlace{path.points[frame], false};
    return GhostPlace{path.points[last], true};
}

namespace {

void plot(Picture& picture, int x, int y) {
    if (x < 0 || y < 0 || x >= picture.width() || y >= picture.height()) return;
    picture.row(y)[x] = GHOST_COLOUR;
}

}  // namespace

void draw_ghost(Picture& picture, const GhostPlace& place) {
    const int cx = place.at.x, cy = place.at.y;
    // The circle by the midpoint rule, an octant at a time; every other step
    // is left out, so the track shows through.
    int x = GHOST_RADIUS, y = 0, error = 1 - GHOST_RADIUS;
    // From radius 9 the even steps plot (9,0), (9,2), (8,4) and (7,6), each mirrored into eight
    // octants. The sign of error tells whether x stays or moves in by one.
    for (int step = 0; x >= y; ++step) {
        if (step % 2 == 0) {
            const int dx[8] = {x, y, -y, -x, -x, -y, y, x};
            const int dy[8] = {y, x, x, y, -y, -x, -x, -y};
            for (int i = 0; i < 8; ++i) plot(picture, cx + dx[i], cy + dy[i]);
        }
        ++y;
        if (error < 0) {
            error += 2 * y + 1;
        } else {
            --x;
            error += 2 * (y - x) + 1;
        }
    }
    if (!place.ended) return;
    for (int d = -3; d <= 3; ++d) {
        plot(picture, cx + d, cy + d);
        plot(picture, cx + d, cy - d);
    }
}

void Ghost::observe(const Frame& frame, ShowReason reason) {
    const bool began = follower_.observe(frame, reason);
    if (follower_.stage() == 0) {
        path_.reset();
        return;
    }
    // The source's answer replaces the old path even when it is none, so a stage without a path
    // does not show the previous stage's ghost.
    if (began && source_ != nullptr) path_ = source_->path(follower_.stage());
}

std::optional<GhostPlace> Ghost::place() const {
    if (!path_ || follower_.stage() == 0) return std::nullopt;
    return ghost_place(*path_, follower_.frame());
}

void Ghost::draw(const Frame& frame, Picture& picture) const {
    if (!on_ || frame.graphics == nullptr) return;
    if (auto at = place()) draw_ghost(picture, *at);
}

}  // namespace platform
