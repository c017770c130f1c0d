/*
 * Flies a body by setting its velocity outright when it has sunk too low and letting a steady
 * downward force bend the path the rest of the time. Awake checks the parts the scene must supply
 * and Start looks up the player, so Update can rely on both. Each Update steers if needed, adds
 * the force, then turns the object along the resulting velocity.
 */
#include "bosses/Boss01.h"

#include <stdexcept>

#include <glm/geometric.hpp>

#include "foundation/FacingRule.h"
#include "foundation/Required.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/serial/Describe.h"
#include "player/RequiredParts.h"

namespace hex {
namespace {

constexpr float kSteerDepth = 40.0f;     // below `point`, in units, where the head is steered
constexpr float kAboveThePlayer = 40.0f; // how far above the witch it is flung

} // namespace

const ComponentType& Boss01::type() {
    static const DescribedType d = Describe<Boss01>("Boss01")
                                       .field("point", &Boss01::point)
                                       .field("player", &Boss01::player)
                                       .field("ggg", &Boss01::ggg)
                                       .field("speed", &Boss01::speed)
                                       .done();
    return d.type;
}

void Boss01::Awake() {
    required(point, *this, "point");
    requirePart(*this, GetComponent<Rigidbody2D>() != nullptr, "a Rigidbody2D on its object");
}

// Replaces whatever the scene file put in `player`.
void Boss01::Start() {
    GameObject* witch = Find("Player");
    if (!witch)
        throw std::logic_error(
            gameObject().path() +
            ": Boss01.player: needs an active object \"Player\" (there is no such object)");
    player = ObjectRef(witch);
}

void Boss01::Update() {
    Rigidbody2D& body = *GetComponent<Rigidbody2D>();
    const glm::vec3 here = transform().position();
    // With `point` at y 10 the line lies at -30: at exactly -30 it still falls, at -31 it is
    // steered.
    if (here.y < required(point, *this, "point").transform().position().y - kSteerDepth) {
        const glm::vec3 aim =
            required(player, *this, "player").transform().position() + glm::vec3(0.0f, kAboveThePlayer, 0.0f);
        const glm::vec3 gap = aim - here;
        const float length = glm::length(gap);
        // On the spot itself there is nowhere to go: it stops rather than taking a direction of NaN.
        const glm::vec3 direction = length > 0.0f ? gap / length : glm::vec3(0.0f);
        // Overwrites the fall gathered so far. A gap of (30, 40) at speed 20 gives (12, 16).
        body.setVelocity(speed * glm::vec2(direction.x, direction.y));
    }
    body.AddForce(glm::vec2(0.0f, -ggg));
    const glm::vec2 flight = body.getVelocity();
    transform().setRotation(eulerDegrees(0.0f, 0.0f, facingDegrees(flight, flight.x > 0.0f)));
}

} // namespace hex
