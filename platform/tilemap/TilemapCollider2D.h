#pragma once
// The solid cells of the Tilemap on the same object as one collider: loops outlining the solid
// cells (see OutlineShape), one part per 16 x 16 chunk, on a static body of its own that follows
// the object (even below a Rigidbody2D). Outlines snag no fixed-rotation character on tile seams,
// and a body sliding from one chunk onto the next keeps its one contact.
//
// Edited cells (Tilemap::SetTile) are outlined again before the next physics step or query, one
// chunk at a time: a cleared cell stops colliding at the next step. A chain has no inside of its
// own, so queries ask the grid: a ray starting in a solid cell hits at distance 0, and a circle
// deep in solid cells overlaps the collider. Decoration cells (collider `none`) are not solid.
// Tiles with shapes of their own (half tiles, slopes drawn in Tiled's collision editor) add one
// loop per polygon to their chunk's part, rebuilt with it when their cell is edited.
//
// Scene fields: those of every collider (`offset`, `isTrigger`, `friction`, `bounciness`).
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/physics/Collider2D.h"
#include "platform/tilemap/ChunkOutline.h"

namespace hex {

class Tilemap;

class TilemapCollider2D : public Collider2D {
public:
    static const ComponentType& type();

    // Needs a Tilemap on the same object: SceneError naming the object otherwise.
    void Awake();

protected:
    ColliderShape shapeIn(const Affine2& toBody) const override;
    ShapeKey shapeKey(const Affine2& toBody) const override;
    float areaIn(const Affine2&) const override { return 0.0f; }
    bool needsOwnBody() const override { return true; }
    bool hasLiveShape() const override { return true; }
    void shapeReplaced(PhysicsWorld& world, ColliderId id, const Affine2& toBody) override;
    void refresh(PhysicsWorld& world, ColliderId id) override;

private:
    bool solidAt(glm::vec2 worldPoint) const;
    // Outlines these chunks again and hands their loops to the world in one go.
    void outline(PhysicsWorld& world, ColliderId id, const std::vector<glm::ivec2>& chunks);

    Tilemap* tilemap_ = nullptr;
    Affine2 toBody_;                    // of the outlines in the world
    std::uint64_t outlinedVersion_ = 0; // the grid version the outlines show
    std::uint64_t outlinedLoad_ = 0;    // the Tilemap load they were made from
    // Kept from one edit to the next with their room; the parts' loops are empty between edits.
    ChunkOutliner outliner_;
    std::vector<glm::ivec2> dirty_;
    std::vector<std::pair<std::uint32_t, OutlineLoops>> parts_;
};

} // namespace hex
