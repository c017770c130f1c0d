#pragma once
// The scene's navigation: the level its NavAgents find their way through and the flow fields
// they share. Every agent heading for the same cell gets the same field, so however many agents
// replan after a tile edit, the field is built once and each agent pays a lookup.
//
// The level is the scene's Tilemap: the first loaded one, in creation order, that carries a
// TilemapCollider2D (the tiles that really stop bodies), else the first loaded one. It is looked
// up again once that object is destroyed (a reload of scene 0 brings a new level).
#include <cstddef>
#include <memory>

#include <glm/vec2.hpp>

#include "platform/core/Handle.h"
#include "platform/core/SceneSystem.h"
#include "platform/nav/FlowFieldCache.h"

namespace hex {

class Scene;
class Tilemap;
class TileGrid;

class Navigation : public SceneSystem {
public:
    // Keeps the fields of the `fieldCapacity` destination cells asked for last (> 0, or
    // std::invalid_argument): more than the number of targets agents chase at once.
    explicit Navigation(std::size_t fieldCapacity = 8);

    // The scene's navigation; std::logic_error when the scene has none.
    static Navigation& of(const Scene& scene);

    // The level of `scene` (the scene that holds this system); nullptr when it has no loaded
    // Tilemap.
    Tilemap* level(const Scene& scene);

    // The field toward `destination` over the grid as it is now; shared, read-only.
    std::shared_ptr<const FlowField> fieldToward(const TileGrid& grid, glm::ivec2 destination) {
        return fields_.get(grid, destination);
    }

    // Lets go of the level and of every field: they belong to the scene being unloaded.
    void sceneUnloading(Scene&) override;

private:
    std::size_t capacity_;
    FlowFieldCache fields_;
    Ref<Tilemap> level_;
};

} // namespace hex
