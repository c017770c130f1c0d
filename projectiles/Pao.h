#pragma once
// A turret placed in the level. A working turret looks every frame for the nearest enemy within
// `Radius` on two physics layers, turns its barrel (`pic`) toward the target it found and fires
// a shell from the shell pool at `gunPoint` every `cd` seconds of game time. A kind-1 turret
// starts dormant with its prompt (`canvas`) shown and starts working for good when the witch
// stands in its trigger area and presses W; waking costs nothing (`price` is the scene's, for a
// shop to read). Kind 0 works from its first frame.
//
// Aiming and firing use the target the previous frame's search chose. A turret forgets its
// target when the search finds no enemy on either layer, and stops aiming at one that has been
// deactivated (killed and pooled) since: a barrel that kept turning toward a pooled enemy far
// away, and kept firing at it, would be plainly wrong to the player.
//
// `instance` is the turret that last ran its first-frame set-up; shells go back to its pool, so
// every turret must find the same "PaoBulletPool". Needs, checked at load: `pic`, `gunPoint`
// with an AudioSource (the shot sound), `Radius` above 0, both layer numbers among the scene's
// layers; for kind 1 also `canvas` and an AudioSource on its own object (the wake sound), and a
// trigger collider on its own object for the area (on a layer that meets the witch's). A
// MuzzleFlash on `gunPoint`, if there is one, flashes at every shell fired.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

namespace hex {

class Collider2D;
class ObjPoolNew;

class Pao : public Behaviour {
public:
    static const ComponentType& type();
    static Pao* instance;

    // Scene fields.
    bool alive = false;   // working: aims, fires and searches
    Ref<ObjPoolNew> pool; // found before the first frame on "PaoBulletPool"
    ObjectRef pic;        // the barrel, drawn pointing up; turned toward the target
    ObjectRef gunPoint;   // where shells leave, and their rotation
    float Radius = 20.0f; // search radius, world units
    int enemyLayer1 = 0;  // physics layer numbers searched, the first one's results first
    int enemyLayer2 = 0;
    float cd = 0.0f;  // seconds of game time between two shots
    float t = 0.0f;   // game time of the last shot (of the set-up before the first)
    int kind = 0;     // 0: works at once; 1: dormant until woken
    ObjectRef canvas; // the prompt of a dormant turret
    int price = 0;
    bool playerinTrigger = false;

    // Spawns one shell at the gun point and plays the shot.
    void Fire();
    // The target chosen by the last search, or nullptr.
    GameObject* target() const { return nearestEnemy.get(); }

    void Awake();
    void Start();
    void Update();
    void OnDestroy();
    void OnTriggerEnter2D(Collider2D& other);
    void OnTriggerExit2D(Collider2D& other);

private:
    void aimAndFire(GameObject& aimAt);
    void search();

    ObjectRef nearestEnemy;
    std::vector<Collider2D*> found_; // overlap results, kept to spare an allocation per search
};

} // namespace hex
