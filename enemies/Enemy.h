#pragma once
// Every enemy of the game: one behaviour whose `kind` (0 to 11) picks what it does. Enemies
// come out of object pools and go back to them at death; they are never destroyed in play.
//
// Damage contract: other behaviours hurt an enemy only by subtracting from `heal`, at any time.
// The enemy notices at its next frame: at 0 or below it puts a death effect from the pool on
// "PoolEnemyDead" where it stands, returns itself to its own pool and pays `money` money and
// (10 + 2 × witch_exp_get_lv) × `money` experience into the stat sheet on "Player". However far
// below 0 several hits took it, that is one death and one reward.
//
// Its own pool (and, for kinds 2 and 8, its bullets' pool) is found by name per kind before the
// first frame; those objects and "PoolEnemyDead" and "Player" must be in the scene.
#include "platform/core/AnimationCurve.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

namespace hex {

class ObjPoolNew;

class Enemy : public Behaviour {
public:
    static const ComponentType& type();

    // Scene fields (and the state other behaviours read).
    float baseHealth = 0.0f; // health of a new life at difficulty level 0
    float heal = 0.0f;       // health; at or below 0 the enemy dies at its next frame
    float healMax = 0.0f;    // health at the start of this life
    int money = 0;           // paid at death; also the base of the experience reward
    ObjectRef pool;          // carries the ObjPoolNew the enemy returns to
    int kind = 0;
    AnimationCurve curve; // height profile of the kind-0 hover
    bool playerinAttack = false;
    ObjectRef bullet;
    float cd = 0.0f; // seconds between shots or jumps
    float timeOld = 0.0f;
    ObjectRef bulletPool; // carries the ObjPoolNew of the enemy's bullets
    ObjectRef player;     // the object named "Player"
    float speed = 0.0f;   // walking or crawling speed, world units per second
    bool leftSelf = false;
    ObjectRef pic; // the picture child: sprite renderer and animator
    bool atking = false;
    bool shanshuoing = false;
    bool alive = false;
    ObjectRef hit;
    ObjectRef lightning;
    bool lightninging = false;
    Ref<ObjPoolNew> DeadFXPool;

    void OnEnable();
    void Start();
    void Update();

private:
    void die();

    float xuniheal = 0.0f; // health against which kind 0 notices new damage
};

} // namespace hex
