/*
 * Remembers which tilemap a scene's agents navigate, and empties that memory and the shared flow
 * fields together when the scene unloads.
 */
#include "platform/nav/Navigation.h"

#include <stdexcept>

#include "platform/core/Scene.h"
#include "platform/tilemap/Tilemap.h"
#include "platform/tilemap/TilemapCollider2D.h"

namespace hex {

Navigation::Navigation(std::size_t fieldCapacity) : capacity_(fieldCapacity), fields_(fieldCapacity) {
}

Navigation& Navigation::of(const Scene& scene) {
    if (Navigation* navigation = scene.system<Navigation>()) return *navigation;
    throw std::logic_error("the scene has no Navigation system: NavAgents need one");
}

Tilemap* Navigation::level(const Scene& scene) {
    if (Tilemap* known = level_.get(); known && !known->gameObject().isDestroyed()) return known;
    level_ = Ref<Tilemap>();
    Tilemap* fallback = nullptr;
    for (GameObject* object : scene.objects()) {
        if (object->isDestroyed()) continue;
        Tilemap* tilemap = object->GetComponent<Tilemap>();
        if (!tilemap || tilemap->loadCount() == 0) continue;
        if (object->GetComponent<TilemapCollider2D>()) {
            level_ = Ref<Tilemap>(tilemap);
            return tilemap;
        }
        // The scan goes on after this, since a later tilemap with a collider still wins.
        if (!fallback) fallback = tilemap;
    }
    // With no loaded tilemap this stores null, so the next call scans the scene again.
    level_ = Ref<Tilemap>(fallback);
    return fallback;
}

void Navigation::sceneUnloading(Scene&) {
    level_ = Ref<Tilemap>();
    // The replacement cache starts empty with the same capacity.
    fields_ = FlowFieldCache(capacity_);
}

} // namespace hex
