#pragma once
// The shooting enemies' bullet. It flies `fangxiang` × `speed` world units per second in world
// space (its rotation plays no part: a shooter spawns it at its own place and turn, and the
// bullet still goes where its template points it), hurts the witch through PlayerHealth.Hit
// each time a contact with a "Player"-tagged collider begins (it is not used up; the witch's hit
// cooldown decides whether a new contact hurts), and goes back to its pool 5 s after each spawn.
//
// Its pool is the one that made it: a pool makes its copies children of its own object, so the
// nearest ancestor carrying an ObjPoolNew is found before the first frame and kept in `pool`.
// Each shooter kind fires from a pool of its own; a single pool named in code would take in
// every kind's bullets while the others made new ones without end. A bullet outside any pool,
// or a scene without a "Player" carrying a PlayerHealth, is a std::logic_error.
#include <glm/vec3.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace hex {

class Collider2D;
class PlayerHealth;

class Enemy08Bullet : public Behaviour {
public:
    static const ComponentType& type();

    // Scene fields.
    Ref<PlayerHealth> playerHeal; // found before the first frame on the object named "Player"
    int hitAtk = 0;               // points per hurting contact
    glm::vec3 fangxiang{0.0f};    // world direction; its length scales the speed
    float speed = 0.0f;
    ObjectRef pool; // the pool's object that made this bullet, found before the first frame

    void Start();
    void OnEnable();
    void Update();
    void OnTriggerEnter2D(Collider2D& other);

    Routine Yanchi();
};

} // namespace hex
