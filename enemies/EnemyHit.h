#pragma once
// Contact damage: a trigger collider on an enemy or one of its parts. When a collider tagged
// "Player" starts touching it, the witch takes `hitAtk` through PlayerHealth.Hit, whose own
// cooldown decides whether the hit counts. Staying inside hurts no more; leaving and coming
// back is a new contact. Other tags (enemies included) do nothing.
//
// Before its first frame it takes the PlayerHealth of the object named "Player"; a scene
// without one is a std::logic_error naming the object and the field.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

namespace hex {

class Collider2D;
class PlayerHealth;

class EnemyHit : public Behaviour {
public:
    static const ComponentType& type();

    Ref<PlayerHealth> playerHeal; // found before the first frame
    int hitAtk = 0;               // damage per contact

    void Start();
    void OnTriggerEnter2D(Collider2D& other);
};

} // namespace hex
