#pragma once
// Where outline colliders (tile maps) have an inside. Their loops are only edges, so Box2D cannot
// say that a point deep in solid tiles is in the collider; this index keeps the world box of every
// outline that has a solid test and hands those whose box holds a point to the caller, which then
// asks the outline's own test. Boxes are in world space, so an entry must be moved when its
// (static) body is.
#include <cstdint>

#include <box2d/box2d.h>
#include <glm/vec2.hpp>

#include "platform/physics/PhysicsTypes.h"

namespace hex {

class SolidAreaIndex {
public:
    int32 add(ColliderId id, const b2AABB& worldBox) {
        return tree_.CreateProxy(worldBox, reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)));
    }
    void move(int32 proxy, const b2AABB& worldBox) { tree_.MoveProxy(proxy, worldBox, b2Vec2_zero); }
    void remove(int32 proxy) { tree_.DestroyProxy(proxy); }

    // Calls visit(ColliderId) for each entry whose box holds the point.
    template <class Visit> void forEachAt(glm::vec2 point, Visit&& visit) const {
        struct Query {
            const b2DynamicTree& tree;
            Visit& visit;
            bool QueryCallback(int32 proxy) {
                visit(static_cast<ColliderId>(reinterpret_cast<std::uintptr_t>(tree.GetUserData(proxy))));
                return true;
            }
        } query{tree_, visit};
        b2AABB box;
        box.lowerBound = {point.x, point.y};
        box.upperBound = {point.x, point.y};
        tree_.Query(&query, box);
    }

private:
    b2DynamicTree tree_;
};

} // namespace hex
