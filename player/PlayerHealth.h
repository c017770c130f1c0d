#pragma once
// The character's health points (on the object named "Player", beside the stat sheet). Damage
// comes only through Hit, which ignores hits inside the cooldown after the last accepted one and
// flashes the red overlay while the hurt sound plays. Health regenerates one point per second of
// game time, faster with the sheet's heal_lv, and is not capped at healthMax. At zero or below
// the run restarts: scene 0 is loaded again at the end of the frame. An accepted hit also jolts
// the view: every active camera shakes by `hitShake` world units over `hitShakeSeconds`
// (0: no shake).
//
// Needs, set in the scene: `ss`, `num` and `red`; on the same object a Bullet and, for the hurt
// sound, an AudioSource. A missing one is a std::logic_error naming the object and the field.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace hex {

class Bullet;
class Image;
class Slider;
class Text;

class PlayerHealth : public Behaviour {
public:
    static const ComponentType& type();

    int health = 0;
    int healthMax = 0;          // the stat sheet writes it at each level-up
    Ref<Slider> ss;             // health bar
    float t = 0.0f;             // game time of the last accepted hit
    float cd = 0.0f;            // hit cooldown, seconds
    Ref<Text> num;              // "health/healthMax"
    float heallADDTimer = 0.0f; // regeneration accumulator, points
    Ref<Bullet> bullet;         // the stat sheet on this object, found before the first frame
    Ref<Image> red;             // full-screen overlay, transparent while no hit shows
    float hitShake = 0.0f;      // world units, before the camera's shakeScale
    float hitShakeSeconds = 0.0f;

    void Start();
    void Update();

    // Removes `hit` points unless the last accepted hit is less than `cd` seconds ago; an
    // accepted hit (even of 0 points) restarts the cooldown and the flash.
    void Hit(int hit);
    // One regeneration step over this frame's time.
    void HealADD();
    // Loads scene 0 again at the end of the frame.
    void RestartGame();

    // The flash: ten physics steps of a fading red overlay.
    Routine YanchiRed();

private:
    void setRedAlpha(float alpha);
};

} // namespace hex
