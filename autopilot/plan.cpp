/*
 * Turns a search's chain of parents into the buttons ahead in driving order, uses them up as
 * frames are pressed, and replays them against the clearance map to see how far they hold.
 */
#include "autopilot/plan.h"

#include <algorithm>

namespace autopilot {

Plan::Plan(std::size_t frames) { buttons_.reserve(frames); }

void Plan::follow(const std::vector<SearchNode>& nodes, std::size_t node) {
    buttons_.clear();
    // The state searched from has parent -1 and adds no button.
    for (int i = static_cast<int>(node); nodes[static_cast<std::size_t>(i)].parent >= 0;
         i = nodes[static_cast<std::size_t>(i)].parent)
        buttons_.push_back(static_cast<std::int16_t>(nodes[static_cast<std::size_t>(i)].action));
    std::reverse(buttons_.begin(), buttons_.end());
}

void Plan::pressed(std::int16_t buttons) {
    if (!buttons_.empty() && buttons_.front() == buttons) buttons_.erase(buttons_.begin());
    else buttons_.clear();
}

// Counting stops at the first frame that ends too close: if the third of five does, the result is
// 2.
int Plan::safe_for(const CarState& s, const CarSight& sight, const ClearanceMap& map, int margin) const {
    CarState n = s;
    int frames = 0;
    for (std::int16_t a : buttons_) {
        n = sight.move(n, a);
        if (!map.safe(n.p, margin)) break;
        ++frames;
    }
    return frames;
}

}  // namespace autopilot
