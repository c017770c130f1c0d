#pragma once
// Every enemy of the game: one behaviour whose `kind` (0 to 11) picks what it does. Enemies
// come out of object pools and go back to them at death; they are never destroyed in play.
//
// Damage contract: other behaviours hurt an enemy only by subtracting from `heal`, at any time.
// The enemy notices at its next frame: at 0 or below it puts a death effect from the pool on
// "PoolEnemyDead" where it stands, returns itself to its own pool and pays `money` money and
// (10 + 2 × witch_exp_get_lv) × `money` experience into the stat sheet on "Player", playing the
// sheet's coinSound when the reward holds money. However far below 0 several hits took it, that
// is one death and one reward. A kind-0 enemy hurt without dying discharges (`Fangdian`): its
// `lightning` and `hit` show from 0.5 s to 2.5 s after.
//
// Lifecycle:
//   activation     health = baseHealth × (level × 0.3 + 1) from "TimeLevel"; a fresh life: no
//                  discharge, blink or lunge left over, `lightning` and `hit` hidden; the hover
//                  anchor is taken 0.23 s of real time later (`YanchiOld`).
//   before frame 1 its pools by name per kind (enemies/EnemyKindPools.h); the agent kinds
//                  (5, 7, 9, 11) head for "Player".
//   every frame    the death check, then the kind step (EnemyKindSteps.cpp), which still runs
//                  once in the frame of death; sequences it starts then never run.
//
// Parts per kind, checked when the enemy is created (std::logic_error naming the part):
//   all      tag "Enemy", a collider
//   0        `lightning`, `hit`
//   1, 10    `pic` (turned 180° about y to face right in patrol)
//   4        a Rigidbody2D (dynamic: it jumps by impulses), `pic` with an Animator
//   5        a NavAgent
//   7, 11    a NavAgent, `pic` with a SpriteRenderer
//   9        a NavAgent, a Rigidbody2D, `pic` with a SpriteRenderer and an Animator
//   10       `pic` with an Animator; the player's PlayerCtrl (its `onfloor`), before frame 1
// "TimeLevel", "Player", "PoolEnemyDead" and the kind's pools must be in the scene; a bullet
// pool (kinds 2, 3, 8) must be set by the time the enemy first fires.
#include <glm/vec3.hpp>

#include "platform/core/AnimationCurve.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

namespace hex {

class Animator;
class ObjPoolNew;
class PlayerCtrl;
class TimeLevelCtrl;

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
    AnimationCurve curve;        // height profile of the kind-0 hover, over [0, 1)
    bool playerinAttack = false; // lets kinds 2 and 3 fire
    ObjectRef bullet;
    float cd = 0.0f;      // seconds between shots (kinds 2, 3, 8) or jumps (kind 4)
    float timeOld = 0.0f; // game time of the last shot or jump
    ObjectRef bulletPool; // carries the ObjPoolNew of the enemy's bullets
    ObjectRef player;     // the object named "Player"
    float speed = 0.0f;   // walking or crawling speed, world units per second
    bool leftSelf = false;
    ObjectRef pic;            // the picture child: sprite renderer and animator
    bool atking = false;      // kind 10: a lunge is under way
    bool shanshuoing = false; // kind 10: a blink is under way
    bool alive = false;       // kind 9: its self-destruct has not started
    ObjectRef hit;
    ObjectRef lightning;
    bool lightninging = false; // kind 0: a discharge is under way
    Ref<ObjPoolNew> DeadFXPool;
    Ref<TimeLevelCtrl> timeLevel;

    // One bullet from `bulletPool` where the enemy stands, turned as it is.
    void Shoot();
    // Raises "Boom" and sets `heal` to 0 0.4 s of game time later.
    void BoomSelf();
    // Reverses the kind-6 crawl.
    void WoniuFanxiang();
    // One step of `speed` straight at the player, not scaled by frame time.
    void MovetoPlayerByFly();

    // Back to its pool with no reward and no remains: it left the level (KillZone).
    void leavePlay();

    void Awake();
    void OnEnable();
    void Start();
    void Update();

private:
    void die();
    GameObject& namedObject(const char* name) const;
    Animator& animator() const;
    void show(const ObjectRef& part, const char* field, bool shown);

    // The kind step and its movements (EnemyKindSteps.cpp).
    void kindStep();
    void dischargeCheck();
    void patrol();
    void chase();
    void walkerStep();
    void lungerStep();
    void shooterStep();
    void columnShooterStep();
    void jumperStep();
    void crawlerStep();
    void facePlayer();
    void bomberStep();
    void turnPicture(bool facingRight);

    // Timed sequences (EnemySequences.cpp).
    Routine YanchiOld();
    Routine CurveMove();
    Routine Fangdian();
    Routine JumpAnim();
    Routine YanchiAtk();
    Routine YanchiAtk2();
    Routine YanchiBoom();

    float xuniheal = 0.0f;      // health against which kind 0 notices new damage
    glm::vec3 OldPos{0.0f};     // anchor of the kind-0 hover
    Ref<PlayerCtrl> playerCtrl; // kind 10: whether the player stands on a floor
    bool setUp = false;         // the set-up before the first frame has run
};

} // namespace hex
