#include "autopilot/driver.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "game/rules.h"

namespace autopilot {
namespace {

constexpr int W = SCREEN_WIDTH;
constexpr int H = SCREEN_HEIGHT;

// Colours as the drive draws them: the car, the verge (and the count's bar),
// and the count below the pass mark.
constexpr std::uint8_t CAR = game::CAR;
constexpr std::uint8_t VERGE = game::VERGE;
constexpr std::uint8_t RED = game::COUNT_BELOW_PASS;

// The car's step in pixels and its turn in radians, from the game's rules.
constexpr double STEP = game::STEP;
constexpr double TURN = game::TURN * std::numbers::pi / 180;
constexpr int HEADINGS = 18;  // 360 degrees in turns of 20
static_assert(HEADINGS * game::TURN == 360);
// The car held on one button runs an 18-sided polygon round a circle of
// this radius: 10 / (2 sin 10 degrees).
const double CIRCLE_RADIUS = STEP / (2 * std::sin(TURN / 2));

// A first move of 10 pixels seen to the nearest pixel at both ends gives its
// heading to within this.
constexpr double SPREAD = 10 * std::numbers::pi / 180;

// Clearances are in thirds of a pixel: 3 a step across, 4 a step diagonally.
constexpr int ACROSS = 3;
constexpr int DIAGONAL = 4;
constexpr int FAR = 255;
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

// The count and the car are drawn over the track; at the mouse read the car
// is gone, so blue and red are the count: no place to end a frame on.
bool blocked(std::uint8_t c) { return c == VERGE || c == CAR || c == RED; }

int wrap(int k) { return ((k % HEADINGS) + HEADINGS) % HEADINGS; }

// A pixel as the surface takes an unrounded coordinate: the nearest, a half
// away from zero.
long pixel_of(double v) { return std::lround(v); }

}  // namespace

Driver::Driver(DriverOptions options)
    : options_(options),
      seen_(static_cast<std::size_t>(W * H)),
      clear_(static_cast<std::size_t>((W + 2) * (H + 2))),
      visited_(VISITED) {
    candidates_.reserve(1024);
    tree_.reserve(1 + LOOK_AHEAD * BEAM);
    next_.reserve(BEAM * 4);
    plan_.reserve(LOOK_AHEAD);
}

void Driver::begin() {
    frames_ = 0;
    origin_.reset();
    last_seen_.reset();
    travelled_ = {};
    turns_ = 0;
    candidates_.clear();
    last_buttons_ = NO_BUTTON;
    planned_.reset();
    plan_.clear();
    mapped_ = false;
}

// ---- Seeing the car --------------------------------------------------------

std::optional<std::array<int, 2>> Driver::find_car(const Picture& picture, std::optional<std::array<int, 2>> hint) {
    int x0 = 0, y0 = 0, x1 = W - 1, y1 = H - 1;
    if (hint) {
        constexpr int NEAR = 24;
        x0 = std::max(0, (*hint)[0] - NEAR);
        x1 = std::min(W - 1, (*hint)[0] + NEAR);
        y0 = std::max(0, (*hint)[1] - NEAR);
        y1 = std::min(H - 1, (*hint)[1] + NEAR);
        if (x0 > x1 || y0 > y1) return std::nullopt;
    }
    // The disc's widest rows, 15 pixels across, lie symmetrically about its
    // centre; the digits of the count are never that wide.
    int best = 0, first_row = -1, last_row = -1, run_start = 0, run_end = 0;
    for (int y = y0; y <= y1; ++y) {
        const std::uint8_t* row = picture.data() + static_cast<std::size_t>(y) * W;
        for (int x = x0; x <= x1; ++x) {
            if (row[x] != CAR) continue;
            int start = x, end = x;
            while (start > 0 && row[start - 1] == CAR) --start;
            while (end < W - 1 && row[end + 1] == CAR) ++end;
            int length = end - start + 1;
            if (length > best) {
                best = length;
                first_row = last_row = y;
                run_start = start;
                run_end = end;
            } else if (length == best && last_row == y - 1) {
                last_row = y;
            }
            x = end;
        }
    }
    const bool at_edge = run_start == 0 || run_end == W - 1;
    if (best < 13 && !(at_edge && best >= 8)) return std::nullopt;
    int cx = (run_start + run_end) / 2;
    if (run_start == 0 && run_end < W - 1) cx = run_end - 7;
    if (run_end == W - 1 && run_start > 0) cx = run_start + 7;
    return std::array<int, 2>{cx, (first_row + last_row) / 2};
}

void Driver::see(const Picture& picture) {
    std::optional<std::array<int, 2>> hint = last_seen_;
    if (auto s = state()) hint = std::array<int, 2>{static_cast<int>(pixel_of(s->p.x)), static_cast<int>(pixel_of(s->p.y))};
    auto car = find_car(picture, hint);
    if (!car && hint) car = find_car(picture);
    if (!car) return;
    observe(*car);
    // The thinking happens during the pause, on the track as it will be once
    // the car is erased; the read only checks that nothing new came.
    update_map(picture, car);
    planned_ = choose(picture, frames_ + 1);
}

// ---- Knowing where it is ---------------------------------------------------
//
// The car's unrounded position and its heading at the pixel where it was
// first seen are unknown; every later sighting, a whole pixel, narrows them
// down: for each heading still possible, the box where the start can lie is
// cut by the box that the sighting allows.

void Driver::start_candidates(double around, double spread) {
    candidates_.clear();
    const double x = (*origin_)[0], y = (*origin_)[1];
    constexpr double FINE = 0.02 * std::numbers::pi / 180;
    for (double h = around - spread; h <= around + spread; h += FINE)
        candidates_.push_back({std::cos(h), std::sin(h), x - 0.5, x + 0.5, y - 0.5, y + 0.5});
}

void Driver::observe(std::array<int, 2> car) {
    last_seen_ = car;
    if (!origin_) {
        origin_ = car;
        travelled_ = {};
        turns_ = 0;
        candidates_.clear();
        return;
    }
    if (candidates_.empty()) {
        // The first move gives the heading to within a few degrees.
        const double ox = car[0] - (*origin_)[0], oy = car[1] - (*origin_)[1];
        if (std::hypot(ox, oy) < 5 || std::hypot(travelled_.x, travelled_.y) < 5) return;
        start_candidates(std::atan2(-oy, ox) - std::atan2(-travelled_.y, travelled_.x), SPREAD);
    }
    const Candidate before = candidates_[candidates_.size() / 2];
    constexpr double EPS = 1e-7;
    auto alive = candidates_.begin();
    for (Candidate c : candidates_) {
        const Point d = travelled(c);
        c.xlo = std::max(c.xlo, car[0] - 0.5 - d.x - EPS);
        c.xhi = std::min(c.xhi, car[0] + 0.5 - d.x + EPS);
        c.ylo = std::max(c.ylo, car[1] - 0.5 - d.y - EPS);
        c.yhi = std::min(c.yhi, car[1] + 0.5 - d.y + EPS);
        if (c.xlo <= c.xhi && c.ylo <= c.yhi) *alive++ = c;
    }
    candidates_.erase(alive, candidates_.end());
    if (candidates_.empty()) {
        // The car went where no heading explains: start again from here,
        // from the heading believed until now.
        const double now = std::atan2(before.sin_h, before.cos_h) + TURN * turns_;
        origin_ = car;
        travelled_ = {};
        turns_ = 0;
        start_candidates(now, SPREAD);
    }
    const Candidate& mid = candidates_[candidates_.size() / 2];
    const double h0 = std::atan2(mid.sin_h, mid.cos_h);
    for (int j = 0; j < HEADINGS; ++j)
        steps_[static_cast<std::size_t>(j)] = {STEP * std::cos(h0 + TURN * j), -STEP * std::sin(h0 + TURN * j)};
}

std::optional<Driver::State> Driver::state() const {
    if (candidates_.empty()) return std::nullopt;
    const Candidate& c = candidates_[candidates_.size() / 2];
    const Point d = travelled(c);
    return State{{(c.xlo + c.xhi) / 2 + d.x, (c.ylo + c.yhi) / 2 + d.y}, turns_};
}

// The way from the origin as it is if the car started in the candidate's
// heading: the way as if it had started east, turned by that heading.
Point Driver::travelled(const Candidate& c) const {
    return {c.cos_h * travelled_.x + c.sin_h * travelled_.y, -c.sin_h * travelled_.x + c.cos_h * travelled_.y};
}

std::optional<Point> Driver::position() const {
    if (auto s = state()) return s->p;
    return std::nullopt;
}

std::optional<double> Driver::heading() const {
    if (candidates_.empty()) return std::nullopt;
    const Candidate& c = candidates_[candidates_.size() / 2];
    return (std::atan2(c.sin_h, c.cos_h) + TURN * turns_) * 180 / std::numbers::pi;
}

Point Driver::step(int k, int steps) const {
    const Point& s = steps_[static_cast<std::size_t>(wrap(k))];
    return {s.x * steps, s.y * steps};
}

void Driver::account(std::int16_t buttons) {
    // The distance as if the car had started heading east.
    auto forward = [&] {
        travelled_.x += STEP * std::cos(TURN * turns_);
        travelled_.y -= STEP * std::sin(TURN * turns_);
    };
    forward();
    if (buttons == LEFT_BUTTON) ++turns_;
    if (buttons == RIGHT_BUTTON) --turns_;
    if (buttons == BOTH_BUTTONS) forward();
    last_buttons_ = buttons;
    if (!plan_.empty() && plan_.front() == buttons)
        plan_.erase(plan_.begin());
    else
        plan_.clear();
}

// ---- The clearance map -----------------------------------------------------

// The map has a border of one pixel all round that stays 0: off the screen
// the pixel test reads green.
constexpr int MW = W + 2;

std::uint8_t& Driver::clear_at(int x, int y) {
    return clear_[static_cast<std::size_t>(y + 1) * MW + static_cast<std::size_t>(x + 1)];
}

void Driver::relax(int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y) {
        std::uint8_t* d = &clear_at(x0, y);
        for (int x = x0; x <= x1; ++x, ++d) {
            if (*d == 0) continue;
            int v = std::min({int{*d}, d[-1] + ACROSS, d[-MW - 1] + DIAGONAL, d[-MW] + ACROSS, d[-MW + 1] + DIAGONAL});
            *d = static_cast<std::uint8_t>(std::min(v, FAR));
        }
    }
    for (int y = y1; y >= y0; --y) {
        std::uint8_t* d = &clear_at(x1, y);
        for (int x = x1; x >= x0; --x, --d) {
            if (*d == 0) continue;
            int v = std::min({int{*d}, d[1] + ACROSS, d[MW + 1] + DIAGONAL, d[MW] + ACROSS, d[MW - 1] + DIAGONAL});
            *d = static_cast<std::uint8_t>(std::min(v, FAR));
        }
    }
}

bool Driver::update_map(const Picture& picture, std::optional<std::array<int, 2>> car) {
    // The car's disc is erased in the track's colour before the pixel test:
    // it is track, whatever it covers.
    auto blocks = [&](std::uint8_t c, int x, int y) {
        if (!blocked(c)) return false;
        if (c != CAR || !car) return true;
        const int dx = x - (*car)[0], dy = y - (*car)[1];
        return dx * dx + dy * dy > 8 * 8;
    };
    if (!mapped_) {
        std::copy(picture.begin(), picture.end(), seen_.begin());
        std::fill(clear_.begin(), clear_.end(), std::uint8_t{0});
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                clear_at(x, y) = blocks(picture[static_cast<std::size_t>(y) * W + static_cast<std::size_t>(x)], x, y) ? 0 : FAR;
        relax(0, 0, W - 1, H - 1);
        mapped_ = true;
        return true;
    }
    // Only what became green (or the count) since the last look matters: the
    // track that the car's erasing wears into the verge is left out, which
    // costs a little room and never safety.
    int x0 = W, y0 = H, x1 = -1, y1 = -1;
    for (int y = 0; y < H; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * W;
        if (std::memcmp(seen_.data() + row, picture.data() + row, W) == 0) continue;
        constexpr int CHUNK = 32;
        for (int cx = 0; cx < W; cx += CHUNK) {
            const std::size_t chunk = row + static_cast<std::size_t>(cx);
            if (std::memcmp(seen_.data() + chunk, picture.data() + chunk, CHUNK) == 0) continue;
            for (int x = cx; x < cx + CHUNK; ++x) {
                const std::size_t i = row + static_cast<std::size_t>(x);
                if (seen_[i] == picture[i]) continue;
                seen_[i] = picture[i];
                if (blocks(picture[i], x, y) && clear_at(x, y) != 0) {
                    clear_at(x, y) = 0;
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
            }
        }
    }
    if (x1 < 0) return false;
    constexpr int REACH = FAR / ACROSS + 1;
    relax(std::max(0, x0 - REACH), std::max(0, y0 - REACH), std::min(W - 1, x1 + REACH), std::min(H - 1, y1 + REACH));
    return true;
}

int Driver::clearance(Point p) const {
    const long x = pixel_of(p.x), y = pixel_of(p.y);
    if (x < 0 || y < 0 || x >= W || y >= H) return 0;
    return clear_[static_cast<std::size_t>(y + 1) * MW + static_cast<std::size_t>(x + 1)];
}

bool Driver::safe(Point p, int margin) const { return clearance(p) >= margin; }

// Whether holding one button from this state keeps every frame's end safe:
// after 18 frames the car is back where it started, so it can circle for
// as long as it likes.
bool Driver::circle_safe(const State& s, int turn, int margin) const {
    Point q = s.p;
    int k = s.k;
    for (int i = 0; i < HEADINGS; ++i) {
        Point d = step(k);
        q = {q.x + d.x, q.y + d.y};
        k += turn;
        if (!safe(q, margin)) return false;
    }
    return true;
}

// ---- Deciding --------------------------------------------------------------

std::int16_t Driver::drive(const State& s) {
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

    // A search over the next frames' buttons, keeping the states that stay
    // clearest of the verge: the first that can start a circle wins; with
    // none, the move that leads furthest with the most room.
    const int circle_clear = static_cast<int>(ACROSS * (CIRCLE_RADIUS - 3));
    auto could_circle = [&](const State& n) {
        for (int turn : {1, -1}) {
            // The circle's centre lies 80 degrees to the side of the heading.
            Point d = step(n.k + 4 * turn);
            Point centre{n.p.x + d.x * CIRCLE_RADIUS / STEP, n.p.y + d.y * CIRCLE_RADIUS / STEP};
            if (clearance(centre) >= circle_clear && circle_safe(n, turn, CIRCLE_MARGIN)) return true;
        }
        return false;
    };

    // Every state kept, with the one it came from: the way to the best is
    // the plan, which the next frames keep to for as long as the search
    // finds no way as long.
    tree_.clear();
    tree_.push_back({s, -1, -1, 0});
    std::size_t level = 0, level_end = 1;
    int depth = 0;
    for (; depth < LOOK_AHEAD; ++depth) {
        next_.clear();
        ++visit_mark_;
        for (std::size_t i = level; i < level_end; ++i) {
            for (int a = 0; a < 4; ++a) {
                State child = move(tree_[i].s, a);
                const int c = clearance(child.p);
                if (c < MARGIN) continue;
                // One state per small square and heading at each depth.
                const std::uint32_t key = static_cast<std::uint32_t>(
                    (pixel_of(child.p.y) / CELL * W + pixel_of(child.p.x) / CELL) * HEADINGS + wrap(child.k));
                std::size_t slot = (key * 2654435761u) & (VISITED - 1);
                bool dup = false;
                while (visited_[slot].mark == visit_mark_) {
                    if (visited_[slot].key == key) {
                        dup = true;
                        break;
                    }
                    slot = (slot + 1) & (VISITED - 1);
                }
                if (dup) continue;
                visited_[slot] = {visit_mark_, key};
                next_.push_back({child, static_cast<int>(i), a, tree_[i].score + std::min(c, ENOUGH)});
            }
        }
        if (next_.empty()) break;
        if (next_.size() > BEAM) {
            std::nth_element(next_.begin(), next_.begin() + BEAM, next_.end(),
                             [](const Node& a, const Node& b) { return a.score > b.score; });
            next_.resize(BEAM);
        }
        level = tree_.size();
        tree_.insert(tree_.end(), next_.begin(), next_.end());
        level_end = tree_.size();
        const Node* goal = nullptr;
        for (std::size_t i = level; i < level_end; ++i)
            if ((goal == nullptr || tree_[i].score > goal->score) && could_circle(tree_[i].s)) goal = &tree_[i];
        if (goal != nullptr) {
            make_plan(static_cast<std::size_t>(goal - tree_.data()));
            return plan_.front();
        }
    }
    // Kept to the plan of the frames before while it leads further.
    if (depth < LOOK_AHEAD && !plan_.empty()) {
        State n = s;
        int safe_for = 0;
        for (std::int16_t a : plan_) {
            n = move(n, a);
            if (!safe(n.p, MARGIN)) break;
            ++safe_for;
        }
        if (safe_for > depth) return plan_.front();
    }
    if (depth == 0) {
        plan_.clear();
        return NO_BUTTON;
    }
    std::size_t best = level;
    for (std::size_t i = level; i < level_end; ++i)
        if (tree_[i].score > tree_[best].score) best = i;
    make_plan(best);
    return plan_.front();
}

void Driver::make_plan(std::size_t node) {
    plan_.clear();
    for (int i = static_cast<int>(node); tree_[static_cast<std::size_t>(i)].parent >= 0;
         i = tree_[static_cast<std::size_t>(i)].parent)
        plan_.push_back(static_cast<std::int16_t>(tree_[static_cast<std::size_t>(i)].action));
    std::reverse(plan_.begin(), plan_.end());
}

Driver::State Driver::move(const State& s, int buttons) const {
    Point d = step(s.k, buttons == BOTH_BUTTONS ? 2 : 1);
    return {{s.p.x + d.x, s.p.y + d.y}, s.k + (buttons == LEFT_BUTTON ? 1 : 0) - (buttons == RIGHT_BUTTON ? 1 : 0)};
}

std::int16_t Driver::leave(const State& s, const Picture& picture) const {
    // Solid green where the frame ends, whichever of the pixel and its
    // neighbours the test reads.
    auto green = [&](Point p) {
        const long cx = pixel_of(p.x), cy = pixel_of(p.y);
        for (long y = cy - 1; y <= cy + 2; ++y)
            for (long x = cx - 1; x <= cx + 2; ++x)
                if (x >= 0 && y >= 0 && x < W && y < H &&
                    picture[static_cast<std::size_t>(y) * W + static_cast<std::size_t>(x)] != VERGE)
                    return false;
        return true;
    };
    constexpr std::array<int, 4> ORDER{BOTH_BUTTONS, NO_BUTTON, LEFT_BUTTON, RIGHT_BUTTON};
    // Depth-first over a few frames, the shortest way first.
    for (int depth = 1; depth <= LEAVE_LOOK_AHEAD; ++depth) {
        int found = -1;
        auto search = [&](auto& self, State n, int left, int first) -> bool {
            for (int a : ORDER) {
                State child = move(n, a);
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

std::optional<std::int16_t> Driver::choose(const Picture& picture, int frame) {
    auto s = state();
    if (!s) return std::nullopt;
    return frame >= options_.leave_at ? leave(*s, picture) : drive(*s);
}

std::int16_t Driver::decide(const Picture& picture) {
    ++frames_;
    const bool changed = update_map(picture, std::nullopt);
    std::optional<std::int16_t> buttons = planned_;
    planned_.reset();
    if (!buttons || changed) buttons = choose(picture, frames_);
    account(buttons.value_or(NO_BUTTON));
    return buttons.value_or(NO_BUTTON);
}

}  // namespace autopilot
