/*
 * Runs a turret that picks the closest collider on two physics layers, turns its barrel to it and
 * fires pooled shells on a cooldown. Update is the hub: while `alive` is false it only polls for
 * the wake key, and afterwards it acts on the stored target before search() chooses the next one.
 * The trigger callbacks do no more than keep `playerinTrigger` current for the wake test. Start
 * publishes the turret as `instance` once its pool is known, and OnDestroy withdraws it.
 */
#include "projectiles/Pao.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include <glm/geometric.hpp>

#include "effects/MuzzleFlash.h"
#include "foundation/FacingRule.h"
#include "foundation/NamedComponent.h"
#include "foundation/ObjPoolNew.h"
#include "foundation/Required.h"
#include "platform/input/Input.h"
#include "platform/media/AudioSource.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/serial/Describe.h"
#include "platform/serial/FieldEntries.h"
#include "player/RequiredParts.h"

namespace hex {
namespace {

constexpr int kWorksAtOnce = 0;
constexpr int kDormant = 1;
// A target closer than this to the world origin counts as none and leaves the barrel as it was.
constexpr float kOriginTolerance = 0.00001f;
// Room for the colliders a search may find, taken when the turret is made: a crowd gathering in
// reach would otherwise grow the list in the middle of play.
constexpr std::size_t kCrowdInReach = 64;

} // namespace

Pao* Pao::instance = nullptr;

// Radius is checked as it is loaded, so zero, negative, infinite and NaN values are refused before
// a search can use them. `nearestEnemy` is read-only here because search() alone decides it.
const ComponentType& Pao::type() {
    static const DescribedType d =
        Describe<Pao>("Pao")
            .field("alive", &Pao::alive)
            .field("pool", &Pao::pool)
            .field("pic", &Pao::pic)
            .field("gunPoint", &Pao::gunPoint)
            .fieldsOf(FieldTable{{checkedField<Pao>(
                "Radius", &Pao::Radius, [](float r) { return std::isfinite(r) && r > 0.0f; },
                "expected a number above 0")}})
            .fieldsOf(FieldTable{{readOnlyField<Pao, ObjectRef>(
                "nearestEnemy", [](const Pao& p) { return ObjectRef(p.target()); })}})
            .field("enemyLayer1", &Pao::enemyLayer1)
            .field("enemyLayer2", &Pao::enemyLayer2)
            .field("cd", &Pao::cd)
            .field("t", &Pao::t)
            .field("kind", &Pao::kind)
            .field("canvas", &Pao::canvas)
            .field("price", &Pao::price)
            .field("playerinTrigger", &Pao::playerinTrigger)
            .op("Fire", &Pao::Fire)
            .done();
    return d.type;
}

void Pao::Awake() {
    required(pic, *this, "pic");
    found_.reserve(kCrowdInReach);
    requirePart(*this, required(gunPoint, *this, "gunPoint").GetComponent<AudioSource>() != nullptr,
                "an AudioSource (the shot sound) on its gunPoint");
    // Layer numbers run from 0 to the count minus one: with 8 layers, 7 passes and 8 throws.
    // Checking here keeps a bad number from reaching layerBit() in search().
    const int layers = static_cast<int>(scene().settings().layers.size());
    for (const auto& [field, layer] :
         {std::pair{"enemyLayer1", enemyLayer1}, std::pair{"enemyLayer2", enemyLayer2}})
        if (layer < 0 || layer >= layers)
            throw std::logic_error(gameObject().path() + ": Pao." + field + ": layer number " +
                                   std::to_string(layer) + " is not one of the scene's layers (0 to " +
                                   std::to_string(layers - 1) + ")");
    if (kind == kDormant) {
        required(canvas, *this, "canvas");
        requirePart(*this, GetComponent<AudioSource>() != nullptr,
                    "an AudioSource (the wake sound) on its object");
        requirePart(*this, GetComponent<Collider2D>() != nullptr,
                    "a trigger collider on its object: the area the witch wakes it from");
    }
}

void Pao::Start() {
    // The cooldown counts from set-up, so a turret that works at once waits a full `cd` before its
    // first shot. A dormant one has usually waited it out: with `cd` 2, set up at 0 s and woken at
    // 30 s, it fires as soon as it has a target.
    t = time();
    pool = Ref<ObjPoolNew>(&namedComponent<ObjPoolNew>(*this, "PaoBulletPool", "pool"));
    instance = this;
    // `canvas` is used unchecked because Awake has required it for this kind. A `kind` other than
    // 0 or 1 leaves `alive` as the scene set it.
    if (kind == kDormant) {
        alive = false;
        canvas->SetActive(true);
    } else if (kind == kWorksAtOnce) {
        alive = true;
    }
}

void Pao::OnDestroy() {
    // Only the registered turret clears the entry: if A and then B were set up, `instance` is B,
    // and destroying A must not take it from the shells.
    if (instance == this) instance = nullptr;
}

void Pao::OnTriggerEnter2D(Collider2D& other) {
    if (other.gameObject().compareTag("Player")) playerinTrigger = true;
}

void Pao::OnTriggerExit2D(Collider2D& other) {
    if (other.gameObject().compareTag("Player")) playerinTrigger = false;
}

void Pao::Update() {
    if (!alive) {
        const Input* input = scene().system<Input>();
        if (!input) throw std::logic_error(gameObject().path() + ": Pao: the scene has no Input system");
        if (playerinTrigger && input->getKeyDown(Key::W)) {
            alive = true;
            required(canvas, *this, "canvas").SetActive(false);
            GetComponent<AudioSource>()->Play();
        }
        // A turret woken just now goes on in the same frame. No search runs while it is dormant,
        // so it normally has no target yet and this frame only finds one.
        if (!alive) return;
    }
    // A target killed since the last search is back in its pool: neither aimed at nor fired at.
    if (GameObject* aimAt = nearestEnemy.get(); aimAt && aimAt->activeInHierarchy()) aimAndFire(*aimAt);
    search();
}

void Pao::aimAndFire(GameObject& aimAt) {
    Transform& barrel = required(pic, *this, "pic").transform();
    const glm::vec3 from = barrel.position();
    const glm::vec3 to = aimAt.transform().position();
    if (glm::length(to) > kOriginTolerance)
        barrel.setRotation(
            eulerDegrees(0.0f, 0.0f, facingDegrees(glm::vec2(to.x - from.x, to.y - from.y), to.x > from.x)));
    // The barrel turns on every call, the shot waits for `cd`. Restarting from the current time
    // means late frames are not made up for: with `cd` 1 and a frame every 0.4 s, shots fall at
    // 1.2 s and 2.4 s, never in a burst.
    if (time() - t >= cd) {
        t = time();
        Fire();
    }
}

// The circle query works on x and y, but the ranking distance includes z: offsets (3, 4, 0) and
// (3, 4, 12) rank as 5 and 13. If both layer fields hold the same number, the second pass finds
// nothing strictly closer and changes nothing.
void Pao::search() {
    const glm::vec3 p = transform().position();
    float best = std::numeric_limits<float>::infinity();
    GameObject* nearest = nullptr;
    for (const int layer : {enemyLayer1, enemyLayer2}) {
        Physics2D::OverlapCircleAll(scene(), glm::vec2(p.x, p.y), Radius, layerBit(layer), found_);
        for (Collider2D* collider : found_) {
            // Strictly closer: of equal distances the first found stays.
            const float dist = glm::distance(p, collider->gameObject().transform().position());
            if (dist < best) {
                best = dist;
                nearest = &collider->gameObject();
            }
        }
    }
    nearestEnemy = ObjectRef(nearest);
}

// Neither tests nor restarts the cooldown, which is aimAndFire's part, so a call through the
// "Fire" op shoots at once and leaves `t` alone. Awake has made sure of the AudioSource; the flash
// is optional.
void Pao::Fire() {
    GameObject& muzzle = required(gunPoint, *this, "gunPoint");
    required(pool, *this, "pool").SpawnObject(muzzle.transform().position(), muzzle.transform().rotation());
    muzzle.GetComponent<AudioSource>()->Play();
    if (auto* flash = muzzle.GetComponent<MuzzleFlash>()) flash->Flash();
}

} // namespace hex
