#pragma once
// The map of clearance: for each pixel of the picture its distance to the
// nearest pixel the car must not end a frame on (the verge, and the count
// drawn over the track), in thirds of a pixel, up to 255. It is brought up
// to each picture the driver looks at, and only what changed is worked out
// again.

#include <cstdint>
#include <optional>
#include <vector>

#include "autopilot/car_sight.h"

namespace autopilot {

// Clearances are in thirds of a pixel: 3 a step across, 4 a step diagonally.
constexpr int ACROSS = 3;
constexpr int DIAGONAL = 4;

class ClearanceMap {
public:
    ClearanceMap();

    // A new stage: the next picture is mapped whole.
    void forget() { mapped_ = false; }
    // Brings the map up to the picture, the car's disc (when given) taken as
    // track; whether anything new blocks the way.
    bool update(const Picture& picture, std::optional<Pixel> car);

    int clearance(Point p) const;
    bool safe(Point p, int margin) const { return clearance(p) >= margin; }

private:
    void map_whole(const Picture& picture, std::optional<Pixel> car);
    void relax(int x0, int y0, int x1, int y1);
    std::uint8_t& at(int x, int y);

    std::vector<std::uint8_t> seen_;   // the picture as last mapped
    std::vector<std::uint8_t> clear_;  // the clearance map, with a border
    bool mapped_ = false;
};

}  // namespace autopilot
