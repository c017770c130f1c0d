#pragma once
// The bomb the witch's gun throws (from its bomb pool, "MtkPool", with an impulse). The shell
// falls for one second, then stops dead where it is, shows its blast `fx` and hides its `pic`;
// at the next physics step it spawns a blast object from "MtkPool2" and opens its damage area
// (`trigger`, a child holding a trigger collider on the shell's body) for 0.1 s, spawns a
// second blast object as the area closes, and 0.3 s later hides the blast and goes back to
// "MtkPool". Every enemy whose contact with it begins loses 6 × `damage`: one hit per contact,
// so an enemy inside the area when it opens is hit once per strike.
//
// Strike values from the stat sheet, at set-up and at every later activation (a strike in
// flight keeps those of its throw): damage = (boom_attack_lv / 100 + 1) × attack, and the
// shell's local scale k = boom_range_add_lv / 100 + 1 on all three axes, so the area, the blast
// and the shell grow together.
//
// Needs a Rigidbody2D on its own object, `fx`, `trigger` and `pic` set, and objects "MtkPool",
// "MtkPool2" (ObjPoolNew) and "Player" (a Bullet).
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace hex {

class Bullet;
class Collider2D;
class ObjPoolNew;

class Mtk1 : public Behaviour {
public:
    static const ComponentType& type();

    // Scene fields.
    ObjectRef fx;                  // the blast, shown from detonation to the end
    ObjectRef trigger;             // the damage area, open for 0.1 s
    std::vector<ObjectRef> bullet; // read by nothing
    ObjectRef pic;                 // the flying shell's look, hidden at detonation
    Ref<ObjPoolNew> pool;          // its own pool, on "MtkPool"
    Ref<ObjPoolNew> pool2;         // the blast objects' pool, on "MtkPool2"
    float damage = 4.0f;           // an enemy in the area loses 6 × damage
    Ref<Bullet> bullet2;           // the stat sheet

    void Awake();
    void Start();
    void OnEnable();
    void OnTriggerEnter2D(Collider2D& other);

private:
    Routine Yanchi();
    void takeStrikeValues();
};

} // namespace hex
