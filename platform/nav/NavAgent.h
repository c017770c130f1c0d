#pragma once
// Steers its own object through the free cells of the level toward a destination object, flying
// (no gravity): the game sets only the destination. Needs the scene's Navigation system and, once
// it has a destination, a level (a loaded Tilemap; see Navigation): std::logic_error otherwise.
//
// Every physics step the agent takes the flow field toward the destination's cell (shared with
// every agent heading there; a new one only when the destination has moved to another cell or a
// tile has changed) and moves along it, cell centre to cell centre, and from the centre of the
// last cell before the destination's straight to the destination (see PathSteering.h): it never
// enters a solid cell, and a collider smaller than a cell, once on its way, never touches one,
// not even at a corner, unless the destination itself stands that close to a wall. Its speed
// along the way rises and falls at `acceleration`, and it brakes so as to stop
// `stoppingDistance` short of the destination. An object with a Rigidbody2D is
// moved with MovePosition, so colliders in the way stop it too (and gravity does not act on it
// while it has a destination); any other object is moved through its transform.
//
// An agent in a solid cell or off the grid heads straight for the nearest free cell, then goes
// on along the way from there. An agent with no way to the destination (walled off, or the
// destination in a solid cell or off the grid) stops at once and waits where it is until one
// opens. Without a destination it leaves its object alone.
//
// Distances and speeds are in world units and seconds on a level at scale 1 (they are measured in
// cells of the level). Activation starts the agent from rest.
#include <limits>
#include <memory>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/nav/PathSteering.h"

namespace hex {

class GameObject;

class NavAgent : public Component {
public:
    static const ComponentType& type();

    // Scene fields.
    float speed = 3.5f;            // top speed, >= 0
    float acceleration = 8.0f;     // speeding up and braking, > 0
    float stoppingDistance = 0.0f; // how far short of the destination it stops, >= 0
    ObjectRef destination;         // what it heads for; unset: it stays put
    // While true the agent brakes to a halt and waits, keeping its way; false goes on.
    bool isStopped = false;

    // Written by the agent after each of its moves (values set from outside are overwritten).
    // A body held back by a collider slows the agent to the speed it really made.
    glm::vec2 velocity{0.0f};                                         // world units per second
    float remainingDistance = std::numeric_limits<float>::infinity(); // along the way; +inf without one
    bool hasPath = false;                                             // a way to the destination exists

    // nullptr clears the destination.
    void SetDestination(GameObject* target) { destination = ObjectRef(target); }

    void OnEnable();
    void OnDisable();
    void FixedUpdate();

private:
    // No way to go: stands still, and forgets its speed.
    void halt();
    // This step's move in the level's space: along the way from a free cell, or straight for the
    // nearest free cell from a solid cell or from off the grid.
    PathMove alongTheWay(glm::vec2 from, glm::vec2 goal);
    PathMove outOfTheWall(const TileGrid& grid, glm::vec2 from);

    std::shared_ptr<const FlowField> field_;
    float currentSpeed_ = 0.0f;
    // The last move asked for, in the level's space, to see whether a collider held it back.
    glm::vec2 movedFrom_{0.0f};
    float moveLength_ = 0.0f;
};

} // namespace hex
