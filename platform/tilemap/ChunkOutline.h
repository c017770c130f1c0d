#pragma once

#include "platform/tilemap/TileGrid.h"

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace hex {

// A closed loop of corner points in the grid's own space (tile units from the grid's bottom-left
// corner). The first point is not repeated at the end. Solid cells lie to the left of every edge:
// outer boundaries run counter-clockwise and holes clockwise, which is the winding a one-sided
// Box2D chain loop needs to push bodies out of the solid side.
using OutlineLoop = std::vector<glm::vec2>;

// The outline of the solid cells of one chunk, clipped to the chunk so that an edit only ever
// changes its own chunk's loops. Straight runs are merged into single edges, and no loop visits a
// point twice: two cells that touch only at a corner get separate loops, and so does a hole that
// touches the outside at a corner. Loops may share such a point with each other. Each polygon of
// a Shape cell (ColliderType::Shape) is a loop of its own, after the loops of whole cells.
// Throws std::out_of_range for a chunk outside grid.chunkCount().
std::vector<OutlineLoop> buildChunkOutline(const TileGrid& grid, glm::ivec2 chunk);

// The same outline worked out in buffers kept from one chunk to the next, for whoever outlines
// chunks again and again (a tile collider after edits). Loops handed back (recycle) are filled
// again by later builds, each new loop taking one with room for it: once the buffers and the
// loops have grown, a rebuild takes no memory.
class ChunkOutliner {
public:
    // As buildChunkOutline, appended to `loops`.
    void build(const TileGrid& grid, glm::ivec2 chunk, std::vector<OutlineLoop>& loops);
    // Takes back loops a build handed out, which leaves `loops` empty.
    void recycle(std::vector<OutlineLoop>& loops);

private:
    // An empty loop with room for `points` if a recycled one has it.
    OutlineLoop takeLoop(std::size_t points);

    std::vector<OutlineLoop> spare_;
    std::vector<std::array<std::uint8_t, 4>> edges_; // per corner, per direction
    std::vector<std::pair<glm::ivec2, int>> walk_;   // corner and the direction leaving it
    std::vector<int> visitedAt_;                     // per corner: its place in walk_, or -1
};

} // namespace hex
