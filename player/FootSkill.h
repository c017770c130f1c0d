#pragma once
// The foot sensor: a trigger collider on a child of the witch. Touching an enemy with it is a
// stomp: the enemy loses `damage` × (1 + hit_attack_lv / 100) health, the witch bounces up
// without spending a jump, the gun reloads (firing its random volley first when the stat sheet
// has qiangdoushu_lv and shots are left), and a stomp effect appears at `point`. The stomp does
// not look at which way the witch moves: touching an enemy while rising stomps as well.
//
// Its parent object carries the PlayerCtrl. An object tagged "Enemy" without an Enemy behaviour
// (a part of an enemy, say) is not stomped.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

namespace hex {

class Collider2D;
class Gun;
class ObjPoolNew;

class FootSkill : public Behaviour {
public:
    static const ComponentType& type();

    // Scene fields.
    Ref<Gun> gun;
    float damage = 0.0f;  // base stomp damage
    Ref<ObjPoolNew> pool; // stomp effects
    ObjectRef point;      // where the effect appears (world position and rotation)

    void Awake();
    void OnTriggerEnter2D(Collider2D& other);
};

} // namespace hex
