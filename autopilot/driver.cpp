#include "autopilot/driver.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace autopilot {
namespace {

constexpr int W = SCREEN_WIDTH;
constexpr int H = SCREEN_HEIGHT;

// The car held on one button runs an 18-sided polygon round a circle of
// this radius: 10 / (2 sin 10 degrees).
const double CIRCLE_RADIUS = STEP / (2 * std::sin(TURN / 2));

// A frame may end only this far from what ends a stage: room for a pixel's
// doubt about where the car is and for the pixel beside it being the one
// tested.
constexpr int MARGIN = 3 * ACROSS;
// A circle is only begun with more room than that: the heading is known
// better with every frame, and a circle that only just fitted may turn out
// not to.
constexpr int CIRCLE_MARGIN = 6 * ACROSS;
// Clearance beyond this earns nothing more in the search.
constexpr int ENOUGH = 15 * ACROSS;

// The search: frames looked ahead and states kept at each.
constexpr int LOOK_AHEAD = 24;
constexpr int BEAM = 32;
constexpr std::size_t VISITED = 4096;  // a power of two
// States closer than this (in pixels) with the same heading count as one.
constexpr long CELL = 4;

// Leaving: frames looked ahead for a move that ends on solid green.
constexpr int LEAVE_LOOK_AHEAD = 3;

}  // namespace

Driver::Driver(DriverOptions options) : options_(options), plan_(LOOK_AHEAD), visited_(VISITED) {
    tree_.reserve(1 + LOOK_AHEAD * BEAM);
    next_.reserve(BEAM * 4);
}

void Driver::begin() {
    frames_ = 0;
    sight_.begin();
    last_buttons_ = NO_BUTTON;
    planned_.reset();
    plan_.clear();
    map_.forget();
}

void Driver::see(const Picture& picture) {
    auto car = sight_.look(picture);
    if (!car) return;
    // The thinking happens during the pause, on the track as it will be once
    // the car is erased; the read only checks that nothing new came.
    map_.update(picture, car);
    planned_ = choose(picture, frames_ + 1);
}

std::int16_t Driver::decide(const Picture& picture) {
    ++frames_;
    const bool changed = map_.update(picture, std::nullopt);
    std::optional<std::int16_t> buttons = planned_;
    planned_.reset();
    if (!buttons || changed) buttons = choose(picture, frames_);
    account(buttons.value_or(NO_BUTTON));
    return buttons.value_or(NO_BUTTON);
}

std::optional<std::int16_t> Driver::choose(const Picture& picture, int frame) {
    auto s = sight_.state();
    if (!s) return std::nullopt;
    return frame >= options_.leave_at ? leave(*s, picture) : drive(*s);
}

void Driver::account(std::int16_t buttons) {
    sight_.moved(buttons);
    last_buttons_ = buttons;
    plan_.pressed(buttons);
}

// ---- Circles ---------------------------------------------------------------

// Whether holding one button from this state keeps every frame's end safe:
// after 18 frames the car is back where it started, so it can circle for
// as long as it likes.
bool Driver::circle_safe(const CarState& s, int turn, int margin) const {
    Point q = s.p;
    int k = s.k;
    for (int i = 0; i < HEADINGS; ++i) {
        Point d = sight_.step(k);
        q = {q.x + d.x, q.y + d.y};
        k += turn;
        if (!map_.safe(q, margin)) return false;
    }
    return true;
}

// Whether a circle can be begun from this state, with room round its centre.
bool Driver::could_circle(const CarState& s) const {
    const int circle_clear = static_cast<int>(ACROSS * (CIRCLE_RADIUS - 3));
    for (int turn : {1, -1}) {
        // The circle's centre lies 80 degrees to the side of the heading.
        Point d = sight_.step(s.k + 4 * turn);
        Point centre{s.p.x + d.x * CIRCLE_RADIUS / STEP, s.p.y + d.y * CIRCLE_RADIUS / STEP};
        if (map_.clearance(centre) >= circle_clear && circle_safe(s, turn, CIRCLE_MARGIN)) return true;
    }
    return false;
}

// ---- Driving on --------------------------------------------------------------

std::int16_t Driver::drive(const CarState& s) {
    // Circling already, or a circle that fits from here: hold the button.
    auto hold = [&](std::int16_t button) {
        plan_.clear();
        return button;
    };
    if ((last_buttons_ == LEFT_BUTTON || last_buttons_ == RIGHT_BUTTON) &&
        circle_safe(s, last_buttons_ == LEFT_BUTTON ? 1 : -1, MARGIN))
        return hold(last_buttons_);
    if (circle_safe(s, 1, CIRCLE_MARGIN)) return hold(LEFT_BUTTON);
    if (circle_safe(s, -1, CIRCLE_MARGIN)) return hold(RIGHT_BUTTON);
    return search(s);
}

// A search over the next frames' buttons, keeping the states that stay
// clearest of the verge: the first that can start a circle wins; with none,
// the move that leads furthest with the most room. Every state is kept with
// the one it came from: the way to the best is the plan, which the next
// frames keep to for as long as the search finds no way as long.
std::int16_t Driver::search(const CarState& s) {
    tree_.clear();
    tree_.push_back({s, -1, -1, 0});
    std::size_t level = 0, level_end = 1;
    int depth = 0;
    for (; depth < LOOK_AHEAD; ++depth) {
        if (!widen(level, level_end)) break;
        level = tree_.size();
        tree_.insert(tree_.end(), next_.begin(), next_.end());
        level_end = tree_.size();
        if (auto goal = circling_goal(level, level_end)) {
            plan_.follow(tree_, *goal);
            return plan_.next();
        }
    }
    // Kept to the plan of the frames before while it leads further.
    if (depth < LOOK_AHEAD && !plan_.empty() && plan_.safe_for(s, sight_, map_, MARGIN) > depth) return plan_.next();
    if (depth == 0) {
        plan_.clear();
        return NO_BUTTON;
    }
    std::size_t best = level;
    for (std::size_t i = level; i < level_end; ++i)
        if (tree_[i].score > tree_[best].score) best = i;
    plan_.follow(tree_, best);
    return plan_.next();
}

// The next depth: the states a frame on each of the buttons leads to from
// tree_'s states [from, to) that end safe, the clearest kept; whether any.
bool Driver::widen(std::size_t from, std::size_t to) {
    next_.clear();
    ++visit_mark_;
    for (std::size_t i = from; i < to; ++i) {
        for (int a = 0; a < 4; ++a) {
            CarState child = sight_.move(tree_[i].s, a);
            const int c = map_.clearance(child.p);
            if (c < MARGIN || visited(child)) continue;
            next_.push_back({child, static_cast<int>(i), a, tree_[i].score + std::min(c, ENOUGH)});
        }
    }
    if (next_.size() > BEAM) {
        std::nth_element(next_.begin(), next_.begin() + BEAM, next_.end(),
                         [](const SearchNode& a, const SearchNode& b) { return a.score > b.score; });
        next_.resize(BEAM);
    }
    return !next_.empty();
}

// Whether a state like this one was reached already at this depth: one
// state per small square and heading. Notes it if not.
bool Driver::visited(const CarState& s) {
    const std::uint32_t key =
        static_cast<std::uint32_t>((pixel_of(s.p.y) / CELL * W + pixel_of(s.p.x) / CELL) * HEADINGS + wrap(s.k));
    std::size_t slot = (key * 2654435761u) & (VISITED - 1);
    while (visited_[slot].mark == visit_mark_) {
        if (visited_[slot].key == key) return true;
        slot = (slot + 1) & (VISITED - 1);
    }
    visited_[slot] = {visit_mark_, key};
    return false;
}

// The best-scored of tree_'s states [from, to) that can begin a circle.
std::optional<std::size_t> Driver::circling_goal(std::size_t from, std::size_t to) const {
    std::optional<std::size_t> goal;
    for (std::size_t i = from; i < to; ++i)
        if ((!goal || tree_[i].score > tree_[*goal].score) && could_circle(tree_[i].s)) goal = i;
    return goal;
}

// ---- Leaving -------------------------------------------------------------------

std::int16_t Driver::leave(const CarState& s, const Picture& picture) const {
    // Solid green where the frame ends, whichever of the pixel and its
    // neighbours the test reads.
    auto green = [&](Point p) {
        const long cx = pixel_of(p.x), cy = pixel_of(p.y);
        for (long y = cy - 1; y <= cy + 2; ++y)
            for (long x = cx - 1; x <= cx + 2; ++x)
                if (x >= 0 && y >= 0 && x < W && y < H &&
                    picture[static_cast<std::size_t>(y) * W + static_cast<std::size_t>(x)] != game::VERGE)
                    return false;
        return true;
    };
    constexpr std::array<int, 4> ORDER{BOTH_BUTTONS, NO_BUTTON, LEFT_BUTTON, RIGHT_BUTTON};
    // Depth-first over a few frames, the shortest way first.
    for (int depth = 1; depth <= LEAVE_LOOK_AHEAD; ++depth) {
        int found = -1;
        auto search = [&](auto& self, CarState n, int left, int first) -> bool {
            for (int a : ORDER) {
                CarState child = sight_.move(n, a);
                int f = first < 0 ? a : first;
                if (left == 1) {
                    if (green(child.p)) {
                        found = f;
                        return true;
                    }
                } else if (self(self, child, left - 1, f)) {
                    return true;
                }
            }
            return false;
        };
        if (search(search, s, depth, -1)) return static_cast<std::int16_t>(found);
    }
    // Nowhere near: straight on and fast, which leaves the screen at worst.
    return BOTH_BUTTONS;
}

}  // namespace autopilot
