#include "autopilot/car_sight.h"

#include <algorithm>
#include <numbers>

namespace autopilot {
namespace {

constexpr int W = SCREEN_WIDTH;
constexpr int H = SCREEN_HEIGHT;

// A first move of 10 pixels seen to the nearest pixel at both ends gives its
// heading to within this.
constexpr double SPREAD = 10 * std::numbers::pi / 180;

}  // namespace

// ---- Finding the disc ------------------------------------------------------

std::optional<Pixel> find_car(const Picture& picture, std::optional<Pixel> hint) {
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
            if (row[x] != game::CAR) continue;
            int start = x, end = x;
            while (start > 0 && row[start - 1] == game::CAR) --start;
            while (end < W - 1 && row[end + 1] == game::CAR) ++end;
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
    return Pixel{cx, (first_row + last_row) / 2};
}

CarSight::CarSight() { candidates_.reserve(1024); }

void CarSight::begin() {
    origin_.reset();
    last_seen_.reset();
    travelled_ = {};
    turns_ = 0;
    candidates_.clear();
}

std::optional<Pixel> CarSight::look(const Picture& picture) {
    std::optional<Pixel> hint = last_seen_;
    if (auto s = state()) hint = Pixel{static_cast<int>(pixel_of(s->p.x)), static_cast<int>(pixel_of(s->p.y))};
    auto car = find_car(picture, hint);
    if (!car && hint) car = find_car(picture);
    if (car) observe(*car);
    return car;
}

// ---- Knowing where it is ---------------------------------------------------
//
// The car's unrounded position and its heading at the pixel where it was
// first seen are unknown; every later sighting, a whole pixel, narrows them
// down: for each heading still possible, the box where the start can lie is
// cut by the box that the sighting allows.

void CarSight::start_candidates(double around, double spread) {
    candidates_.clear();
    const double x = (*origin_)[0], y = (*origin_)[1];
    constexpr double FINE = 0.02 * std::numbers::pi / 180;
    for (double h = around - spread; h <= around + spread; h += FINE)
        candidates_.push_back({std::cos(h), std::sin(h), x - 0.5, x + 0.5, y - 0.5, y + 0.5});
}

void CarSight::observe(Pixel car) {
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

void CarSight::moved(std::int16_t buttons) {
    // The distance as if the car had started heading east.
    auto forward = [&] {
        travelled_.x += STEP * std::cos(TURN * turns_);
        travelled_.y -= STEP * std::sin(TURN * turns_);
    };
    forward();
    if (buttons == LEFT_BUTTON) ++turns_;
    if (buttons == RIGHT_BUTTON) --turns_;
    if (buttons == BOTH_BUTTONS) forward();
}

std::optional<CarState> CarSight::state() const {
    if (candidates_.empty()) return std::nullopt;
    const Candidate& c = candidates_[candidates_.size() / 2];
    const Point d = travelled(c);
    return CarState{{(c.xlo + c.xhi) / 2 + d.x, (c.ylo + c.yhi) / 2 + d.y}, turns_};
}

// The way from the origin as it is if the car started in the candidate's
// heading: the way as if it had started east, turned by that heading.
Point CarSight::travelled(const Candidate& c) const {
    return {c.cos_h * travelled_.x + c.sin_h * travelled_.y, -c.sin_h * travelled_.x + c.cos_h * travelled_.y};
}

std::optional<Point> CarSight::position() const {
    if (auto s = state()) return s->p;
    return std::nullopt;
}

std::optional<double> CarSight::heading() const {
    if (candidates_.empty()) return std::nullopt;
    const Candidate& c = candidates_[candidates_.size() / 2];
    return (std::atan2(c.sin_h, c.cos_h) + TURN * turns_) * 180 / std::numbers::pi;
}

CarState CarSight::move(const CarState& s, int buttons) const {
    Point d = step(s.k, buttons == BOTH_BUTTONS ? 2 : 1);
    return {{s.p.x + d.x, s.p.y + d.y}, s.k + (buttons == LEFT_BUTTON ? 1 : 0) - (buttons == RIGHT_BUTTON ? 1 : 0)};
}

Point CarSight::step(int k, int steps) const {
    const Point& s = steps_[static_cast<std::size_t>(wrap(k))];
    return {s.x * steps, s.y * steps};
}

}  // namespace autopilot
