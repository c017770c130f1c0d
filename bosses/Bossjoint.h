#pragma once
// One body segment of the boss. Every frame it glides after the segment (or the head) in front,
// `old`, closing the fraction `speed` × frame time of the gap, and turns its up axis toward
// `target` (foundation/FacingRule.h); a chain whose targets are the ones in front reads as one
// creature. A collider tagged "Player" that starts touching one of its triggers takes 30 off
// the witch's health, through the PlayerHealth on that collider's object, its body's or a
// parent; one without (a tagged part of something else) is skipped. The witch's hit cooldown
// decides whether a bite counts.
//
// The fraction is held to 1: a long frame (up to the 1/3 s cap) with a fast segment would
// otherwise put it past `old` (above 1) or fling it further off each frame (above 2).
//
// Needs: `old`, `target`, and a Rigidbody2D on its own object (kinematic: it is moved to its
// place each step, no force acts on it). A missing one is a std::logic_error naming it.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

namespace hex {

class Collider2D;

class Bossjoint : public Behaviour {
public:
    static const ComponentType& type();

    // Scene fields.
    ObjectRef old;      // what this segment follows
    float speed = 0.0f; // follow rate per second, 0 or more (checked at load)
    ObjectRef target;   // what it turns toward

    void Awake();
    void Update();
    void OnTriggerEnter2D(Collider2D& other);
};

} // namespace hex
