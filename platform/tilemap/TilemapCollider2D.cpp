#include "platform/tilemap/TilemapCollider2D.h"

#include <algorithm>
#include <span>

#include <glm/matrix.hpp>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/serial/Describe.h"
#include "platform/serial/SceneError.h"
#include "platform/tilemap/ChunkOutline.h"
#include "platform/tilemap/Tilemap.h"

namespace hex {

const ComponentType& TilemapCollider2D::type() {
    static const DescribedType d = Describe<TilemapCollider2D>("TilemapCollider2D", &Collider2D::type())
                                       .fieldsOf(*Collider2D::type().fields)
                                       .done();
    return d.type;
}

void TilemapCollider2D::Awake() {
    tilemap_ = GetComponent<Tilemap>();
    if (!tilemap_)
        throw SceneError(gameObject().path() + ": TilemapCollider2D needs a Tilemap on the same object");
}

bool TilemapCollider2D::solidAt(glm::vec2 worldPoint) const {
    const glm::vec3 local = transform().inverseTransformPoint({worldPoint, 0.0f});
    return tilemap_->grid().solidAt(glm::vec2(local.x, local.y) - offset);
}

ColliderShape TilemapCollider2D::shapeIn(const Affine2&) const {
    return OutlineShape{[this](glm::vec2 p) { return solidAt(p); }};
}

Collider2D::ShapeKey TilemapCollider2D::shapeKey(const Affine2& toBody) const {
    // On a body of its own the map sits at the body's origin: only scale, mirror and offset move it.
    return {toBody.linear[0].x, toBody.linear[0].y, toBody.linear[1].x,
            toBody.linear[1].y, offset.x,           offset.y};
}

void TilemapCollider2D::shapeReplaced(PhysicsWorld& world, ColliderId id, const Affine2& toBody) {
    toBody_ = toBody;
    TileGrid& grid = tilemap_->editableGrid();
    grid.takeDirtyChunks(); // every chunk is outlined below
    const glm::ivec2 chunks = grid.chunkCount();
    const std::size_t chunkCount = static_cast<std::size_t>(chunks.x) * static_cast<std::size_t>(chunks.y);
    dirty_.reserve(chunkCount); // room for the edits of any frame to come
    std::vector<glm::ivec2> all;
    all.reserve(chunkCount);
    for (int y = 0; y < chunks.y; ++y)
        for (int x = 0; x < chunks.x; ++x)
            all.push_back({x, y});
    outline(world, id, all);
    outlinedVersion_ = grid.version();
    outlinedLoad_ = tilemap_->loadCount();
}

void TilemapCollider2D::refresh(PhysicsWorld& world, ColliderId id) {
    if (tilemap_->loadCount() != outlinedLoad_) {
        world.setColliderShape(id, shapeIn(toBody_));
        shapeReplaced(world, id, toBody_);
        return;
    }
    TileGrid& grid = tilemap_->editableGrid();
    if (grid.version() == outlinedVersion_) return;
    grid.takeDirtyChunks(dirty_);
    outline(world, id, dirty_);
    outlinedVersion_ = grid.version();
}

void TilemapCollider2D::outline(PhysicsWorld& world, ColliderId id, const std::vector<glm::ivec2>& chunks) {
    const TileGrid& grid = tilemap_->grid();
    // A mirrored map would turn every loop inside out: solid cells must stay on the loops' left.
    const bool mirrored = glm::determinant(toBody_.linear) < 0.0f;
    // The parts stay with their room from one edit to the next (a whole map's on load).
    std::vector<std::pair<std::uint32_t, OutlineLoops>>& parts = parts_;
    if (parts.size() < chunks.size()) parts.resize(chunks.size());
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        const glm::ivec2 chunk = chunks[i];
        auto& [part, loops] = parts[i];
        part = static_cast<std::uint32_t>(chunk.y * grid.chunkCount().x + chunk.x);
        outliner_.recycle(loops); // left over when the world refused the last loops
        const std::size_t room = loops.capacity();
        outliner_.build(grid, chunk, loops);
        // Grown (on load): then with room for as many loops again, for an edit that cuts one in two.
        if (loops.capacity() != room) loops.reserve(2 * loops.size());
        for (OutlineLoop& loop : loops) {
            for (glm::vec2& corner : loop)
                corner = toBody_.apply(corner + offset);
            if (mirrored) std::reverse(loop.begin(), loop.end());
        }
    }
    // All at once: the world's cost is then one pass over the loops, not one per chunk.
    world.setOutlineParts(id, std::span(parts).first(chunks.size()));
    // The world made its shapes from the loops: they go back to the outliner with their room, so
    // that after the load has outlined the whole map an edit's loops take no memory.
    for (std::size_t i = 0; i < chunks.size(); ++i)
        outliner_.recycle(parts[i].second);
}

} // namespace hex
