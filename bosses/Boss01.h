#pragma once
// The boss's head: a flier that sinks under a constant downward force of its own (`ggg`, its
// body's gravity scale is 0) and, whenever it has sunk more than 40 units below `point`, has its
// velocity set to `speed` toward a spot 40 units above the witch. So it swoops: it falls past
// the height line, is flung up toward the witch, arcs over and falls again. It always faces
// along its flight (foundation/FacingRule.h), its picture drawn pointing up.
//
// Its segments (Bossjoint) follow it as siblings under the boss's root, which carries the
// health (BossHealth): moving the head drags nothing with it.
//
// Needs: `point`, a Rigidbody2D on its own object (dynamic, so the force acts), and an object
// named "Player" before its first frame. A missing one is a std::logic_error naming it.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

namespace hex {

class Boss01 : public Behaviour {
public:
    static const ComponentType& type();

    // Scene fields.
    ObjectRef point;    // height line: steered only while more than 40 units below it
    ObjectRef player;   // the object named "Player", found before the first frame
    float ggg = 0.0f;   // the downward force on the head, newtons
    float speed = 0.0f; // of the head while it is flung up, units per second

    void Awake();
    void Start();
    void Update();
};

} // namespace hex
