#pragma once
// The plan: the buttons of the frames ahead, as the driver's last search
// found them, kept to frame by frame until the search finds a better way.

#include <cstdint>
#include <vector>

#include "autopilot/car_sight.h"
#include "autopilot/clearance_map.h"

namespace autopilot {

// A state a search reached, with the one it came from.
struct SearchNode {
    CarState s;
    int parent;  // in the search's states, -1 for the state searched from
    int action;  // the buttons that led here from it
    int score;
};

class Plan {
public:
    explicit Plan(std::size_t frames);

    void clear() { buttons_.clear(); }
    bool empty() const { return buttons_.empty(); }
    // The buttons for the next frame; only when not empty.
    std::int16_t next() const { return buttons_.front(); }

    // The way from the search's first state to its node-th.
    void follow(const std::vector<SearchNode>& nodes, std::size_t node);
    // The buttons of a frame: the plan moves on if they were its next, and
    // is dropped if not.
    void pressed(std::int16_t buttons);
    // For how many frames keeping to the plan from s ends each frame at
    // least margin clear.
    int safe_for(const CarState& s, const CarSight& sight, const ClearanceMap& map, int margin) const;

private:
    std::vector<std::int16_t> buttons_;
};

}  // namespace autopilot
