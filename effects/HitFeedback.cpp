/*
 * Detects hits by comparing health with the value last seen, so whatever deals the damage need not
 * report it. OnEnable takes the starting value, and Update runs the flash down, calls Notice to
 * look for a drop and repaints the sprites. A drop restarts the flash and, if a pool is named,
 * spawns a damage number. BossHealth calls Notice itself just before it destroys the boss, so the
 * last blow still shows.
 */
#include "effects/HitFeedback.h"

#include <algorithm>
#include <array>

#include "bosses/BossHealth.h"
#include "effects/DamageNumber.h"
#include "enemies/Enemy.h"
#include "foundation/NamedComponent.h"
#include "foundation/ObjPoolNew.h"
#include "platform/media/Camera.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/serial/Describe.h"
#include "platform/serial/FieldEntries.h"
#include "player/RequiredParts.h"

namespace hex {
namespace {

// Sideways steps of consecutive numbers, in units of numberSpread.
constexpr std::array<float, 5> kSpreadRound{0.0f, 1.0f, -1.0f, 0.5f, -0.5f};

// Walks the whole tree, parent before children. Awake calls it once, so sprites added later do not
// flash.
void collectSprites(const Transform& t, std::vector<Ref<SpriteRenderer>>& out) {
    if (auto* sprite = t.gameObject().GetComponent<SpriteRenderer>()) out.emplace_back(sprite);
    for (const Transform* child : t.children())
        collectSprites(*child, out);
}

} // namespace

const ComponentType& HitFeedback::type() {
    static const DescribedType d =
        Describe<HitFeedback>("HitFeedback")
            .fieldsOf(FieldTable{{checkedField<HitFeedback>(
                "flashSeconds", &HitFeedback::flashSeconds, [](float s) { return s > 0.0f; },
                "expected a number of seconds above 0")}})
            .field("flashColor", &HitFeedback::flashColor)
            .field("flashOf", &HitFeedback::flashOf)
            .field("numberPool", &HitFeedback::numberPool)
            .field("numberAt", &HitFeedback::numberAt)
            .field("numberOffset", &HitFeedback::numberOffset)
            .field("numberSpread", &HitFeedback::numberSpread)
            .fieldsOf(FieldTable{{readOnlyField<HitFeedback, float>(
                "flashStrength", [](const HitFeedback& h) { return h.flashStrength(); })}})
            .done();
    return d.type;
}

void HitFeedback::Awake() {
    requirePart(*this, GetComponent<Enemy>() != nullptr || GetComponent<BossHealth>() != nullptr,
                "an Enemy or a BossHealth on the same object (the health it watches)");
    requirePart(*this, flashSeconds > 0.0f, "a `flashSeconds` above 0");
    collectSprites(flashOf ? flashOf->transform() : transform(), sprites_);
}

void HitFeedback::Start() {
    camera_ = Ref<Camera>(Camera::FirstActive(scene()));
    if (!numberPool.empty())
        numbers_ = Ref<ObjPoolNew>(&namedComponent<ObjPoolNew>(*this, numberPool, "numberPool"));
}

float HitFeedback::heal() const {
    if (const Enemy* enemy = GetComponent<Enemy>()) return enemy->heal;
    if (const BossHealth* health = GetComponent<BossHealth>()) return health->heal;
    // Returning the last value makes the difference zero, so no hit is seen.
    return lastHeal_; // a scene error at Awake already: nothing to watch
}

// A pooled enemy comes back with its health set anew and must not come back flashing.
void HitFeedback::OnEnable() {
    // Health changed while disabled goes into the baseline instead of showing as a hit.
    lastHeal_ = heal();
    critical_ = false;
    flashLeft_ = 0.0f;
    paint(0.0f);
}

// Must come before the Notice that sees the damage: that call uses the mark and clears it, even if
// it finds no drop.
void HitFeedback::MarkCritical(GameObject& struck) {
    if (auto* feedback = struck.GetComponent<HitFeedback>()) feedback->critical_ = true;
}

// Falls evenly from 1 to 0: with flashSeconds 0.2 and 0.05 left it is 0.25.
float HitFeedback::flashStrength() const {
    return flashLeft_ > 0.0f ? flashLeft_ / flashSeconds : 0.0f;
}

void HitFeedback::Update() {
    // Counted down before Notice, so a hit found this frame is painted at full strength.
    if (flashLeft_ > 0.0f) flashLeft_ = std::max(0.0f, flashLeft_ - deltaTime());
    Notice();
    // Painted while a flash runs, and once more as it ends.
    if (flashLeft_ > 0.0f || painted_) paint(flashStrength() * Camera::FlashScale(camera_.get()));
}

// Hits between two calls merge: 50 down to 38 shows one 12, whether dealt at once or as 7 and 5.
void HitFeedback::Notice() {
    const float now = heal();
    const float dealt = lastHeal_ - now;
    // Stored at once, so a second call in the same frame finds no drop and cannot show the blow
    // twice.
    lastHeal_ = now;
    // Written as a negation so that a NaN difference also counts as no hit.
    if (!(dealt > 0.0f)) {
        critical_ = false;
        return;
    }
    flashLeft_ = flashSeconds;
    if (ObjPoolNew* pool = numbers_.get()) {
        const GameObject& at = numberAt ? *numberAt.get() : gameObject();
        // With numberSpread 0.4 the offsets run 0, 0.4, -0.4, 0.2, -0.2 and start over, so quick
        // hits do not stack on one spot.
        const float sideways = kSpreadRound[numbersShown_++ % kSpreadRound.size()] * numberSpread;
        const glm::vec3 p =
            at.transform().position() + glm::vec3(numberOffset.x + sideways, numberOffset.y, 0.0f);
        GameObject* number = pool->SpawnObject(p, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        auto* shows = number->GetComponent<DamageNumber>();
        if (!shows)
            throw std::logic_error(gameObject().path() + ": HitFeedback.numberPool: the pool's copies (" +
                                   number->name() + ") carry no DamageNumber");
        // Show starts the rise from the number's current position, so the spawn must have placed
        // it first.
        shows->Show(dealt, critical_);
    }
    critical_ = false;
}

void HitFeedback::paint(float strength) {
    // Remembers whether a tint is still on, so Update paints once more at zero and then leaves the
    // sprites alone.
    painted_ = strength > 0.0f;
    for (const Ref<SpriteRenderer>& sprite : sprites_) {
        if (SpriteRenderer* s = sprite.get()) {
            s->flash = flashColor;
            s->flash.a = flashColor.a * strength;
        }
    }
}

} // namespace hex
