#include "platform/nav/PathSteering.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include <glm/geometric.hpp>

namespace hex {

namespace {

// Slack for positions that rounding has put a hair off a leg.
constexpr float OnLeg = 1e-4f;

constexpr glm::ivec2 Around[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 1}, {-1, 1}, {-1, -1}, {1, -1}};

// Whether `p` lies between `from` and the cell whose bottom-left corner is `cellCorner`: in the
// convex hull of the point and the cell's square, i.e. the ray from `from` through `p`, carried on
// past `p`, meets the square.
bool onLegInto(glm::vec2 from, glm::vec2 cellCorner, glm::vec2 p) {
    const glm::vec2 d = p - from;
    if (glm::dot(d, d) <= OnLeg * OnLeg) return true;
    float enter = 1.0f;
    float leave = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 2; ++axis) {
        const float lo = cellCorner[axis] - OnLeg;
        const float hi = cellCorner[axis] + 1.0f + OnLeg;
        if (d[axis] == 0.0f) {
            if (from[axis] < lo || from[axis] > hi) return false;
            continue;
        }
        float a = (lo - from[axis]) / d[axis];
        float b = (hi - from[axis]) / d[axis];
        if (a > b) std::swap(a, b);
        enter = std::max(enter, a);
        leave = std::min(leave, b);
    }
    return enter <= leave;
}

// The leg into `next` from the centre of the cell before it.
PathLeg legOf(const FlowField& field, glm::vec2 origin, glm::ivec2 next, glm::vec2 goal) {
    if (next == field.destination()) return PathLeg{goal, true, 0.0f};
    return PathLeg{TileGrid::cellCentre(origin, next), false, field.distance(next)};
}

} // namespace

std::optional<PathLeg> legFrom(const FlowField& field, glm::vec2 origin, glm::vec2 position, glm::vec2 goal) {
    const glm::ivec2 cell = TileGrid::worldToCell(origin, position);
    if (!field.reachable(cell)) return std::nullopt;
    if (cell == field.destination()) return PathLeg{goal, true, 0.0f};
    // Its own cell's leg first, then those of the cells around, where an agent still on the leg
    // it came along may stand on a cell's edge or, on a diagonal, on a corner beside it.
    for (int k = -1; k < 8; ++k) {
        const glm::ivec2 start = k < 0 ? cell : cell + Around[k];
        if (start == field.destination()) continue;
        const std::optional<glm::ivec2> next = field.nextStep(start);
        if (!next) continue;
        if (onLegInto(TileGrid::cellCentre(origin, start), TileGrid::cellCorner(origin, *next), position))
            return legOf(field, origin, *next, goal);
    }
    return PathLeg{TileGrid::cellCentre(origin, cell), false, field.distance(cell)};
}

float pathLength(const FlowField& field, glm::vec2 origin, glm::vec2 position, glm::vec2 goal) {
    const std::optional<PathLeg> leg = legFrom(field, origin, position, goal);
    if (!leg) return std::numeric_limits<float>::infinity();
    return glm::distance(position, leg->target) + leg->beyond;
}

PathMove followPath(const FlowField& field, glm::vec2 origin, glm::vec2 position, glm::vec2 goal,
                    float travel) {
    PathMove move{position, glm::vec2(0.0f), false};
    while (true) {
        const std::optional<PathLeg> leg = legFrom(field, origin, move.position, goal);
        if (!leg) return move;
        const glm::vec2 along = leg->target - move.position;
        const float length = glm::length(along);
        if (length > 0.0f && travel > 0.0f) move.heading = along / length;
        if (length <= travel) {
            move.position = leg->target;
            travel -= length;
            // A leg of no length that is not the last can only come of rounding at a cell's
            // edge; stopping there is safe, going round again is not.
            if (leg->final || length == 0.0f) {
                move.arrived = leg->final;
                return move;
            }
        } else {
            move.position += along * (travel / length);
            return move;
        }
    }
}

std::optional<glm::ivec2> nearestFreeCell(const TileGrid& grid, glm::vec2 origin, glm::vec2 point) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return std::nullopt;
    const glm::ivec2 home = TileGrid::worldToCell(origin, point);
    const std::int64_t hx = home.x, hy = home.y, width = grid.width(), height = grid.height();
    // Rings of cells around the point's own cell, nearest first: a cell k rings out has its
    // centre at least k - 1/2 from the point, so the search stops once that passes the best.
    const std::int64_t firstRing = std::max({std::int64_t{0}, -hx, hx - (width - 1), -hy, hy - (height - 1)});
    const std::int64_t lastRing = std::max({hx, width - 1 - hx, hy, height - 1 - hy, firstRing});
    std::optional<glm::ivec2> best;
    float bestSquared = std::numeric_limits<float>::infinity();
    auto consider = [&](std::int64_t x, std::int64_t y) {
        const glm::ivec2 cell{static_cast<int>(x), static_cast<int>(y)};
        if (grid.isSolid(cell)) return;
        const glm::vec2 d = TileGrid::cellCentre(origin, cell) - point;
        const float squared = glm::dot(d, d);
        const bool tieWon =
            best && squared == bestSquared && (cell.y < best->y || (cell.y == best->y && cell.x < best->x));
        if (squared < bestSquared || tieWon) {
            bestSquared = squared;
            best = cell;
        }
    };
    for (std::int64_t k = firstRing; k <= lastRing; ++k) {
        const float reach = static_cast<float>(k) - 0.5f;
        if (best && reach > 0.0f && reach * reach > bestSquared) break;
        const std::int64_t y0 = std::max(hy - k, std::int64_t{0}), y1 = std::min(hy + k, height - 1);
        const std::int64_t x0 = std::max(hx - k, std::int64_t{0}), x1 = std::min(hx + k, width - 1);
        for (std::int64_t y = y0; y <= y1; ++y) {
            if (y == hy - k || y == hy + k) {
                for (std::int64_t x = x0; x <= x1; ++x)
                    consider(x, y);
            } else {
                if (hx - k >= 0) consider(hx - k, y);
                if (hx + k < width) consider(hx + k, y);
            }
        }
    }
    return best;
}

} // namespace hex
