#pragma once
// Straight legs along a flow field, for agents that fly through the free cells of a level.
//
// The way runs from cell centre to cell centre as the field steps, and in the cell before the
// destination cell from its centre straight to the goal point. Each leg stays inside free cells:
// a straight step within the two cells it joins and a diagonal one within the 2 x 2 block around
// it, which is free because the field steps diagonally only between two free cells. So a body
// smaller than a cell that keeps to the legs touches no solid cell, corners included, however it
// turns.
//
// An agent on a leg (anywhere between the leg's start and its end cell, heading into that cell)
// goes on along it; one anywhere else (at the start, after a replan that changed its way, after
// a push) first goes straight to the centre of the cell it is in, which takes it no closer to any
// other cell: it backs up by at most half a cell. In the destination cell it heads straight for
// the goal.
//
// Positions are world units in the plane; `origin` is the world position of the grid's
// bottom-left corner, one cell being one unit. `goal` lies in the field's destination cell.
#include <optional>

#include <glm/vec2.hpp>

#include "platform/nav/FlowField.h"
#include "platform/tilemap/TileGrid.h"

namespace hex {

struct PathLeg {
    glm::vec2 target{0.0f};
    bool final = false;  // the target is the goal point
    float beyond = 0.0f; // path length from the target on to the goal
};

// The leg to take from `position`; nothing when its cell has no path in the field (solid,
// outside the grid, walled off from the destination).
std::optional<PathLeg> legFrom(const FlowField& field, glm::vec2 origin, glm::vec2 position, glm::vec2 goal);

// Path length from `position` to the goal: the current leg, then the cell steps of the field.
// Exact on the last leg; before it the last step counts to the destination cell's centre rather
// than to the goal, so it may be off by up to a cell's diagonal. +infinity without a path.
float pathLength(const FlowField& field, glm::vec2 origin, glm::vec2 position, glm::vec2 goal);

struct PathMove {
    glm::vec2 position{0.0f};
    glm::vec2 heading{0.0f}; // unit direction of the last leg moved along; zero if it did not move
    bool arrived = false;    // it stands on the goal
};

// Moves `travel` world units (>= 0) along the legs from `position`, leg after leg, stopping on
// the goal. Stays where it is when its cell has no path.
PathMove followPath(const FlowField& field, glm::vec2 origin, glm::vec2 position, glm::vec2 goal,
                    float travel);

// The free cell of the grid whose centre is nearest to `point` (ties go to the lower row, then
// the left column): where an agent stuck in a solid cell or off the grid heads for. Nothing when
// the grid has no free cell or the point is not finite.
std::optional<glm::ivec2> nearestFreeCell(const TileGrid& grid, glm::vec2 origin, glm::vec2 point);

} // namespace hex
