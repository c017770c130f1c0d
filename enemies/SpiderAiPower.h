#pragma once
// The wall-climbing push: while its object is inside a trigger zone tagged "Spider", every frame
// adds an upward force of `power` to the object's Rigidbody2D; outside, gravity brings it back
// down. The force is added once a frame, so the push per second grows with the frame rate.
//
// A zone counts from its continuing contact (the physics step after it is entered) and stops
// counting when any "Spider" zone is left; in two overlapping zones, the one still touched sets
// it again at the next step. Leaving the world (going back to a pool) leaves every zone too.
// `downSpider` only shows in `v1`: the down vector takes no part in the force.
#include <glm/vec3.hpp>

#include "platform/core/Behaviour.h"

namespace hex {

class Collider2D;
class Rigidbody2D;

class SpiderAiPower : public Behaviour {
public:
    static const ComponentType& type();

    // Scene fields (and what the frame step shows).
    bool onWall = false; // read by no step
    bool upSpider = false;
    bool downSpider = false;
    glm::vec3 v1{0.0f}; // (0, -1, 0) while downSpider
    glm::vec3 v2{0.0f}; // (0, 1, 0) while upSpider
    glm::vec3 v3{0.0f}; // this frame's force
    float power = 0.0f;

    void Awake();
    void OnDisable();
    void Update();
    void OnTriggerStay2D(Collider2D& other);
    void OnTriggerExit2D(Collider2D& other);

private:
    Rigidbody2D* body_ = nullptr;
};

} // namespace hex
