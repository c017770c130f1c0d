/*
 * Keeps one health count that two paths change: Hit subtracts behind a cooldown, and HealADD, the
 * last step of each Update, adds whole points out of a time accumulator. Update shows the count
 * before it heals, so a point regained in one frame reaches the bar and the label in the next.
 * Start prepares both paths: it finds the stat sheet HealADD reads and stamps the clock Hit
 * compares with. The red flash runs beside them as a coroutine and touches only the overlay and
 * the hurt sound.
 */
#include "player/PlayerHealth.h"

#include <stdexcept>
#include <string>

#include "foundation/Required.h"
#include "foundation/Saturating.h"
#include "platform/media/AudioSource.h"
#include "platform/media/Camera.h"
#include "platform/serial/Describe.h"
#include "platform/serial/FieldEntries.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/RequiredParts.h"
#include "progression/Bullet.h"

namespace hex {

const ComponentType& PlayerHealth::type() {
    static const DescribedType d = Describe<PlayerHealth>("PlayerHealth")
                                       .field("health", &PlayerHealth::health)
                                       .field("ss", &PlayerHealth::ss)
                                       .field("t", &PlayerHealth::t)
                                       .field("cd", &PlayerHealth::cd)
                                       .field("num", &PlayerHealth::num)
                                       .field("heallADDTimer", &PlayerHealth::heallADDTimer)
                                       .field("bullet", &PlayerHealth::bullet)
                                       .field("red", &PlayerHealth::red)
                                       .field("hitShake", &PlayerHealth::hitShake)
                                       .field("hitShakeSeconds", &PlayerHealth::hitShakeSeconds)
                                       .fieldsOf(FieldTable{{checkedField<PlayerHealth>(
                                           "healthMax", &PlayerHealth::healthMax,
                                           [](int h) { return h >= 0; }, "expected a health of 0 or more")}})
                                       .op("Hit", &PlayerHealth::Hit)
                                       .op("HealADD", &PlayerHealth::HealADD)
                                       .op("RestartGame", &PlayerHealth::RestartGame)
                                       .done();
    return d.type;
}

void PlayerHealth::Start() {
    required(ss, *this, "ss");
    required(num, *this, "num");
    required(red, *this, "red");
    requirePart(*this, GetComponent<AudioSource>() != nullptr,
                "an AudioSource for the hurt sound on its object");
    // Replaces whatever the scene put in `bullet`, so the sheet read later is the one on this
    // object.
    Bullet* sheet = GetComponent<Bullet>();
    requirePart(*this, sheet != nullptr, "the stat sheet (Bullet) on its object");
    bullet = Ref<Bullet>(sheet);
    // The negated comparison also refuses NaN, for which `hitShake < 0` would be false.
    if (!(hitShake >= 0.0f))
        throw std::logic_error(gameObject().path() + ": PlayerHealth.hitShake: must be 0 or more, got " +
                               std::to_string(hitShake));
    if (hitShake > 0.0f && !(hitShakeSeconds > 0.0f))
        throw std::logic_error(gameObject().path() +
                               ": PlayerHealth.hitShakeSeconds: must be above 0 when hitShake is set, got " +
                               std::to_string(hitShakeSeconds));
    // The run starts inside the hit cooldown.
    t = time();
}

void PlayerHealth::Update() {
    Slider& bar = required(ss, *this, "ss");
    bar.setMaxValue(static_cast<float>(healthMax));
    bar.setValue(static_cast<float>(health));
    // Health may stand above the maximum, so a label such as 12/10 is normal.
    required(num, *this, "num").text = std::to_string(health) + "/" + std::to_string(healthMax);
    // Asked again every frame until the load at the end of the frame takes effect.
    if (health <= 0) scene().loadScene0();
    // Healing comes after the death test: a frame that begins at 0 asks for the load even if this
    // step brings health back to 1.
    HealADD();
}

void PlayerHealth::HealADD() {
    // The rate is 1 + heal_lv / 100 points per second: at heal_lv 50, a frame of 0.02 s adds 0.03.
    heallADDTimer +=
        deltaTime() * (1.0f + 0.01f * static_cast<float>(required(bullet, *this, "bullet").heal_lv));
    // A long frame can be worth several points. From 0.4, a frame that adds 2 gives 2.4: two
    // points go to health and 0.4 waits for the next frame.
    while (heallADDTimer >= 1.0f) {
        heallADDTimer -= 1.0f;
        health = saturatingAdd(health, 1);
    }
}

void PlayerHealth::Hit(int hit) {
    // With `t` at 10 and `cd` at 0.5, a hit at 10.4 is dropped and leaves `t` alone, so dropped
    // hits do not lengthen the cooldown; one at 10.5 counts.
    if (time() - t < cd) return;
    t = time();
    health = saturatingSub(health, hit);
    StartCoroutine(YanchiRed());
    if (hitShake > 0.0f) Camera::ShakeAll(scene(), hitShake, hitShakeSeconds);
}

void PlayerHealth::RestartGame() {
    scene().loadScene0();
}

Routine PlayerHealth::YanchiRed() {
    static constexpr float fade[] = {0.12f, 0.1f, 0.08f, 0.06f, 0.05f, 0.04f, 0.03f, 0.02f, 0.01f};
    // This alpha holds for the first physics step and the table for the next nine, so the overlay
    // clears after the tenth wait.
    setRedAlpha(0.14f);
    AudioSource* hurt = GetComponent<AudioSource>();
    requirePart(*this, hurt != nullptr, "an AudioSource for the hurt sound on its object");
    hurt->Play();
    co_await nextPhysicsStep();
    for (const float alpha : fade) {
        setRedAlpha(alpha);
        co_await nextPhysicsStep();
    }
    setRedAlpha(0.0f);
}

void PlayerHealth::setRedAlpha(float alpha) {
    // Sets the whole colour, so a tint given to the image in the scene is lost at the first flash.
    required(red, *this, "red").color = Color{1.0f, 0.3706199f, 0.3706199f, alpha};
}

} // namespace hex
