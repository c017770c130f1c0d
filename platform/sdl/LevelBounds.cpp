/*
 * Folds the bounds of the active tile maps into one rectangle that has no value until the first
 * such map is met.
 */
#include "platform/sdl/LevelBounds.h"

#include <glm/common.hpp>

#include "platform/core/Scene.h"
#include "platform/sdl/DrawIndex.h"
#include "platform/tilemap/Tilemap.h"

namespace hex::sdl {

std::optional<WorldRect> levelBounds(const Scene& scene) {
    std::optional<WorldRect> level;
    for (const Tilemap* map : DrawIndex::of(scene).tilemaps()) {
        if (!map->gameObject().activeInHierarchy()) continue;
        const CellBounds cells = map->cellBounds();
        const glm::vec2 a(map->CellToWorld(cells.min)), b(map->CellToWorld(cells.max));
        // A mirroring or turning transform can swap the corners, so they are sorted again on each
        // axis.
        const WorldRect r{glm::min(a, b), glm::max(a, b)};
        level = level ? WorldRect{glm::min(level->min, r.min), glm::max(level->max, r.max)} : r;
    }
    return level;
}

} // namespace hex::sdl
