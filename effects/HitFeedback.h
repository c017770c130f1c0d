#pragma once
// Shows the hits an enemy or the boss takes. It sits on the object that carries the Enemy or the
// BossHealth and reads that `heal` every frame: a fall of it is a hit, whoever dealt it (bullets,
// shells, magic, bombs, stomps all lower `heal` and nothing else), so every damage source shows
// without knowing about this.
//
// On a hit every sprite of `flashOf` (the picture; its own object when unset) and of its children
// flashes `flashColor`, fading out over
// `flashSeconds` of game time, its strength scaled by the flashScale of the scene's first active
// camera (0: no flash; read every frame, so a settings screen may change it at any time). A
// damage number rises from the pool on the object named `numberPool` (empty: no numbers) at
// `numberAt` (its own object when unset) lifted by `numberOffset`, and stepped sideways by up to
// `numberSpread` in a fixed round (centre, right, left, half right, half left) so that the
// numbers of quick fire do not pile up on one spot: the sum of the hits one frame saw, drawn as a critical
// hit when a shot marked one of them (MarkCritical). The killing blow shows its number too: the enemy leaves
// for its pool in the frame it sees itself dead, and the number is put out as it goes. A new life (a pooled
// enemy's health set again) is no hit.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/serial/Codecs.h"

namespace hex {

class Camera;
class ObjPoolNew;
class SpriteRenderer;

class HitFeedback : public Behaviour {
public:
    static const ComponentType& type();

    // Scene fields.
    float flashSeconds = 0.0f; // above 0
    Color flashColor;
    ObjectRef flashOf;
    std::string numberPool;
    ObjectRef numberAt;
    glm::vec2 numberOffset{0.0f};
    float numberSpread = 0.0f; // world units

    // Marks the hit `struck` takes this frame as critical, when it carries a HitFeedback.
    static void MarkCritical(GameObject& struck);
    // How strongly its sprites flash now, 0..1 before the camera's flashScale.
    float flashStrength() const;
    // Shows the hits taken since it last looked, now; the next frame's look then finds none.
    void Notice();

    // No Enemy or BossHealth on its object is a scene error.
    void Awake();
    void Start();
    void OnEnable();
    void Update();

private:
    float heal() const;
    void paint(float strength);

    std::vector<Ref<SpriteRenderer>> sprites_; // the object's and its children's, found once
    Ref<ObjPoolNew> numbers_;
    Ref<Camera> camera_; // whose flashScale the flash takes; unset: full strength
    float lastHeal_ = 0.0f;
    float flashLeft_ = 0.0f;
    bool critical_ = false;
    bool painted_ = false;      // its sprites show a flash now
    unsigned numbersShown_ = 0; // picks the next number's place in the sideways round
};

} // namespace hex
