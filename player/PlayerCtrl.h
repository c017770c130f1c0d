#pragma once
// The witch's controller, on the scene object named "Player" next to her stat sheet (Bullet),
// her health and her 2D rigid body.
//
// Movement. Every frame it reads the left stick and the A/D keys into a wanted direction (a
// touched stick decides; an untouched one leaves it to a held key), takes the Space jump and
// casts two floor rays; every physics step a small speed model moves the body with MovePosition. Speeds are
// counted in whole speed steps: the horizontal speed moves by exactly one step per physics step, gravity
// removes `G` steps per physics step down to the fall limit `speedYMax`; `speedXishu` and `speedYXishu` turn
// steps into world units per second.
//
// Standing is held in two flags with different timing: `onfloor` (set by the first ray hit,
// cleared eight physics steps after a jump or after the rays lose the floor) refills the jumps
// and lets an empty gun reload; `onfloorNow` (set three physics steps after landing, cleared at
// once by a jump or a lost floor) switches gravity off.
//
// Aim. In the same frame step, after the movement, the right stick (or, winning over it, the
// skill stick) moves an aim point next to the witch; the gun pivot `gun` turns its up axis
// toward that point and the sprite `playerSprite` faces its side. The point is a world point
// that keeps its last value, so the aim holds where the stick was let go.
//
// Sounds. `jumpSound` plays at every spent jump (Space or the jump button; a stomp's bounce has
// its own sound), `landSound` when the floor rays find the floor again after missing it for a
// frame or more (a witch standing at the start, or hopping within the floor latch, makes
// none). Each is an AudioSource somewhere in the scene, whose clip names the sound; unset, that
// moment is silent.
//
// Needs a Rigidbody2D and a Bullet on its own object (fetched at each use), the scene layers
// "Floor" and "BulletFloor", and an Input system in the scene.
#include <glm/vec3.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/ui/StickChoice.h"

namespace hex {

class AudioSource;
class Gun;

class PlayerCtrl : public Behaviour {
public:
    static const ComponentType& type();

    // Scene fields, in speed steps unless said otherwise.
    int playerSpeedX = 0; // wanted direction: -1 left, 0 none, +1 right
    float speedX = 0.0f;
    float speedMax = 0.0f;
    float speedXishu = 0.0f; // world units per second of one horizontal step
    float speedY = 0.0f;     // positive is up
    float speedYMax = 0.0f;  // fall limit, below 0 in a working scene
    float speedYXishu = 0.0f;
    float G = 0.0f; // steps removed from speedY per physics step in the air
    int JumpTimer = 0;
    int JumpTimerMax = 0; // rewritten every frame as jump_air_lv + 2; its scene value seeds JumpTimer
    bool onfloor = false;
    bool onfloorNow = false;
    ObjectRef playerSprite;
    ObjectRef gun;           // the gun pivot, turned to the aim about z
    Ref<Gun> gunPoint;       // the fire point carrying the Gun, reloaded from here when empty on a floor
    glm::vec3 EXspeed{0.0f}; // external velocity, world units per second; decays every physics step
    StickChoice leftCtrl = Stick::Left;
    StickChoice rightCtrl = Stick::Right;
    StickChoice skillCtrl = Stick::Skill;
    Ref<AudioSource> jumpSound;
    Ref<AudioSource> landSound;

    // Sets the vertical speed to `h` steps and starts leaving the floor; spends no jump (a stomp).
    void Jump(float h);
    // The on-screen jump: spends one of JumpTimer, like the Space key.
    void Jump2();
    // Recoil of an aimed shot: a shot within 60 degrees of straight down stops a fall.
    void GunForce();

    // The controller of a sensor's parent object (the foot and head sensors), or nullptr.
    static PlayerCtrl* ofParent(const Component& sensor);

    // Degrees from straight up, -180..180: negative aims right, positive left.
    float aimAngle() const { return gunAngle; }

    void Awake();
    void Start();
    void Update();
    void FixedUpdate();

private:
    Routine OnfloorYAnchi();
    Routine JumpYanchi();
    void readDirection(const Input& input);
    void takeJump();
    void castFloorRays();
    void aim(const Input& input);

    glm::vec3 ms{0.0f}; // aim point, world
    float gunAngle = 0.0f;
    LayerMask floorMask = 0;
    bool airborne = false; // the floor rays missed in the last frame
};

} // namespace hex
