/*
 * Walks the active objects of a scene and strokes their enabled box, circle and tile map colliders
 * after mapping local geometry to the screen. Box and circle outlines are worked out anew on each
 * draw(); tile outlines come from loopsOf(), which caches them per Tilemap against the grid's
 * version. draw() prunes that cache at its end, so a reference from loopsOf() should not be kept
 * beyond the pass.
 */
#include "platform/sdl/ColliderOverlay.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/core/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/sdl/Paint.h"
#include "platform/tilemap/ChunkOutline.h"
#include "platform/tilemap/Tilemap.h"
#include "platform/tilemap/TilemapCollider2D.h"

namespace hex::sdl {
namespace {

constexpr SDL_Color kSolid{0x5a, 0xf0, 0x6e, 0xe0};
constexpr SDL_Color kTrigger{0xff, 0xdd, 0x4b, 0xe0};
constexpr SDL_Color kTiles{0x4f, 0xe3, 0xf8, 0xe0};

} // namespace

const ColliderOverlay::TileLoops& ColliderOverlay::loopsOf(const Tilemap& map) {
    TileLoops& cached = tiles_[&map];
    const TileGrid& grid = map.grid();
    // A new entry starts at version 0 with no loops, so the empty test gets it built even when the
    // grid's own version is 0.
    if (cached.version == grid.version() && !cached.loops.empty()) return cached;
    cached.version = grid.version();
    cached.loops.clear();
    const glm::ivec2 chunks = grid.chunkCount();
    for (int y = 0; y < chunks.y; ++y)
        for (int x = 0; x < chunks.x; ++x)
            for (OutlineLoop& loop : buildChunkOutline(grid, {x, y}))
                cached.loops.push_back(std::move(loop));
    return cached;
}

void ColliderOverlay::draw(const Scene& scene, const WorldView& view) {
    shapes_ = 0;
    const float ppu = view.pixelsPerUnit();
    std::set<const Tilemap*> seen;
    for (const GameObject* o : scene.objects()) {
        if (!o->activeInHierarchy()) continue;
        const Transform& t = o->transform();
        for (const auto& c : o->components()) {
            const ComponentType& type = c->componentType();
            if (!type.isA(Collider2D::type()) || !c->isActiveAndEnabled()) continue;
            const auto& collider = static_cast<const Collider2D&>(*c);
            const SDL_Color colour = collider.isTrigger ? kTrigger : kSolid;
            auto world = [&](glm::vec2 local) {
                return view.toScreen(glm::vec2(t.transformPoint({local.x, local.y, 0.0f})));
            };
            if (type.isA(BoxCollider2D::type())) {
                const glm::vec2 half = static_cast<const BoxCollider2D&>(collider).size * 0.5f,
                                at = collider.offset;
                // Each corner goes through the transform by itself, so rotation and uneven scale
                // show in the outline.
                points_ = {world(at + glm::vec2(-half.x, -half.y)), world(at + glm::vec2(half.x, -half.y)),
                           world(at + glm::vec2(half.x, half.y)), world(at + glm::vec2(-half.x, half.y))};
                brush_.strokePolyline(points_, true, 2.0f, colour);
                ++shapes_;
            } else if (type.isA(CircleCollider2D::type())) {
                // A circle stays a circle under uneven scale and takes the larger axis: radius 0.5
                // at scale (2, -3) becomes 1.5 world units.
                const glm::vec3 s = t.lossyScale();
                const float radius = static_cast<const CircleCollider2D&>(collider).radius *
                                     std::max(std::abs(s.x), std::abs(s.y));
                brush_.strokeCircle(world(collider.offset), radius * ppu, 2.0f, colour);
                ++shapes_;
            } else if (type.isA(TilemapCollider2D::type())) {
                const Tilemap* map = o->GetComponent<Tilemap>();
                if (!map) continue;
                seen.insert(map);
                for (const auto& loop : loopsOf(*map).loops) {
                    points_.clear();
                    for (glm::vec2 p : loop)
                        points_.push_back(world(p + collider.offset));
                    brush_.strokePolyline(points_, true, 2.0f, collider.isTrigger ? kTrigger : kTiles);
                    ++shapes_;
                }
            }
        }
    }
    // The keys are bare addresses, so an entry must not outlive its map: a later Tilemap could
    // land on the same address and match the old version. Maps passed over in this draw lose their
    // entry too and are rebuilt when they return.
    std::erase_if(tiles_, [&](const auto& entry) { return !seen.count(entry.first); });
}

} // namespace hex::sdl
