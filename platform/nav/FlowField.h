#pragma once

#include "platform/tilemap/TileGrid.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace hex {

// Shortest paths from every free cell of a tile grid to one destination cell, for flying enemies.
// Moves go to the 8 neighbouring cells (cost 1 straight, sqrt 2 diagonal); a diagonal move needs
// both cells beside it free, so a path never slips through the corner where two solid cells meet.
// Solid cells and cells outside the grid are never on a path.
//
// The field is a snapshot: it keeps no reference to the grid, and once built it is read-only, so
// any number of agents can share one (see FlowFieldCache).
class FlowField {
public:
    // Room a build works in (the free-cell map and the search's two queues). Whoever builds
    // fields again and again keeps one, so that a build allocates nothing once it has grown.
    struct Scratch {
        struct Open {
            float distance;
            std::size_t slot;
        };
        std::vector<std::uint8_t> free;
        std::vector<Open> straight;
        std::vector<Open> diagonal;
    };

    FlowField(const TileGrid& grid, glm::ivec2 destination);
    FlowField(const TileGrid& grid, glm::ivec2 destination, Scratch& scratch);
    // The field toward `destination` for the grid as it is now, built again in this field's
    // own storage: for a cache that replaces a field nobody holds any more.
    void rebuild(const TileGrid& grid, glm::ivec2 destination, Scratch& scratch);

    glm::ivec2 destination() const { return destination_; }
    // The grid version the field was built from.
    std::uint64_t gridVersion() const { return gridVersion_; }

    bool reachable(glm::ivec2 cell) const;
    // The neighbouring cell to move to next; the destination itself once there; nothing for cells
    // with no path (solid, outside the grid, walled off, or a destination that is itself solid).
    std::optional<glm::ivec2> nextStep(glm::ivec2 cell) const;
    // Length of the path in cells; +infinity without a path.
    float distance(glm::ivec2 cell) const;

private:
    std::size_t slot(glm::ivec2 cell) const;

    int width_ = 0;
    int height_ = 0;
    glm::ivec2 destination_{0};
    std::uint64_t gridVersion_ = 0;
    // Both over the grid plus a one-cell border, so the search needs no bounds checks.
    std::vector<float> distance_;
    std::vector<std::uint8_t> step_; // index into the neighbour table, or NoStep / Arrived
};

} // namespace hex
