#pragma once
// The level's extent in the world: the union of the rectangles the scene's active tile maps
// cover (each map's cells through its object's transform). nullopt for a scene without maps.
#include <optional>

#include <glm/vec2.hpp>

namespace hex {
class Scene;
}

namespace hex::sdl {

struct WorldRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
};

std::optional<WorldRect> levelBounds(const Scene& scene);

} // namespace hex::sdl
