#pragma once
// The debug view of the physics: outlines of every active collider over the drawn frame, boxes
// and circles from their components, tile maps as the chain loops their TilemapCollider2D
// stands for (the grid's solid cells outlined chunk by chunk, as the collider does; rebuilt only
// when the grid changes). Solid shapes green, triggers yellow, tile chains cyan.
#include <cstdint>
#include <map>
#include <vector>

#include <SDL.h>
#include <glm/vec2.hpp>

#include "platform/sdl/WorldView.h"

namespace hex {
class Scene;
class Tilemap;
} // namespace hex

namespace hex::sdl {

class Brush;

class ColliderOverlay {
public:
    explicit ColliderOverlay(Brush& brush) : brush_(brush) {}

    void draw(const Scene& scene, const WorldView& view);
    // Outlines drawn by the last draw(), tile loops counted one each.
    std::size_t shapesLastFrame() const { return shapes_; }

private:
    struct TileLoops {
        std::uint64_t version = 0;
        std::vector<std::vector<glm::vec2>> loops; // in the map's cell units
    };
    const TileLoops& loopsOf(const Tilemap& map);

    Brush& brush_;
    std::map<const Tilemap*, TileLoops> tiles_; // keyed by component: dropped when not seen in a frame
    std::vector<glm::vec2> points_;
    std::size_t shapes_ = 0;
};

} // namespace hex::sdl
