/*
 * Moves a segment a share of the way toward `old` each frame, turns it toward `target`, and hurts
 * the player on first contact. Both references are checked in Awake and again on each use, so one
 * lost later is reported rather than followed.
 */
#include "bosses/Bossjoint.h"

#include <algorithm>
#include <cmath>

#include "foundation/FacingRule.h"
#include "foundation/ContactOwner.h"
#include "foundation/Required.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/serial/Describe.h"
#include "platform/serial/FieldEntries.h"
#include "player/PlayerHealth.h"
#include "player/RequiredParts.h"

namespace hex {
namespace {

constexpr int kBite = 30;         // health a touching segment takes from the witch
constexpr float kWholeGap = 1.0f; // the most of the gap one frame closes

} // namespace

const ComponentType& Bossjoint::type() {
    // The load check also refuses NaN and infinity; a negative rate would push the segment away
    // from `old`.
    static const DescribedType d =
        Describe<Bossjoint>("Bossjoint")
            .field("old", &Bossjoint::old)
            .fieldsOf(FieldTable{{checkedField<Bossjoint>(
                "speed", &Bossjoint::speed, [](float s) { return std::isfinite(s) && s >= 0.0f; },
                "expected a follow rate of 0 or more")}})
            .field("target", &Bossjoint::target)
            .done();
    return d.type;
}

void Bossjoint::Awake() {
    required(old, *this, "old");
    required(target, *this, "target");
    requirePart(*this, GetComponent<Rigidbody2D>() != nullptr, "a Rigidbody2D on its object");
}

void Bossjoint::Update() {
    const glm::vec3 here = transform().position();
    const glm::vec3 ahead = required(old, *this, "old").transform().position();
    // Speed 5 at a 0.02 s frame gives 0.1, so a gap of 2 units closes by 0.2.
    const float share = std::min(speed * deltaTime(), kWholeGap);
    GetComponent<Rigidbody2D>()->MovePosition(
        glm::vec2(here.x + (ahead.x - here.x) * share, here.y + (ahead.y - here.y) * share));
    // The turn is measured from `here`, the position before this frame's move.
    const glm::vec3 toward = required(target, *this, "target").transform().position();
    transform().setRotation(eulerDegrees(
        0.0f, 0.0f,
        facingDegrees(glm::vec2(toward.x - here.x, toward.y - here.y), toward.x - here.x > 0.0f)));
}

// Runs when contact starts, so staying in touch brings no further bites from the same collider.
void Bossjoint::OnTriggerEnter2D(Collider2D& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (PlayerHealth* health = contactOwner<PlayerHealth>(other)) health->Hit(kBite);
}

} // namespace hex
