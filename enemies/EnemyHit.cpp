#include "enemies/EnemyHit.h"

#include <stdexcept>

#include "foundation/NamedComponent.h"
#include "platform/physics/Collider2D.h"
#include "platform/serial/Describe.h"
#include "player/PlayerHealth.h"

namespace hex {
namespace {

constexpr const char* kPlayerName = "Player";
constexpr const char* kPlayerTag = "Player";

} // namespace

const ComponentType& EnemyHit::type() {
    static const DescribedType d = Describe<EnemyHit>("EnemyHit")
                                       .field("playerHeal", &EnemyHit::playerHeal)
                                       .field("hitAtk", &EnemyHit::hitAtk)
                                       .done();
    return d.type;
}

void EnemyHit::Start() {
    playerHeal = Ref<PlayerHealth>(&namedComponent<PlayerHealth>(*this, kPlayerName, "playerHeal"));
}

void EnemyHit::OnTriggerEnter2D(Collider2D& other) {
    // A contact that begins before the first frame finds no health yet; it is not a hit.
    if (!other.gameObject().compareTag(kPlayerTag)) return;
    if (PlayerHealth* health = playerHeal.get()) health->Hit(hitAtk);
}

} // namespace hex
