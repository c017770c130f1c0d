#include "enemies/EnemyHit.h"

#include <stdexcept>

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
    GameObject* player = Find(kPlayerName);
    PlayerHealth* health = player ? player->GetComponent<PlayerHealth>() : nullptr;
    if (!health)
        throw std::logic_error(gameObject().path() +
                               ": EnemyHit.playerHeal: needs an active object named \"Player\" carrying a "
                               "PlayerHealth" +
                               (player ? " (\"Player\" has none)" : " (there is no such object)"));
    playerHeal = Ref<PlayerHealth>(health);
}

void EnemyHit::OnTriggerEnter2D(Collider2D& other) {
    // A contact that begins before the first frame finds no health yet; it is not a hit.
    if (!other.gameObject().compareTag(kPlayerTag)) return;
    if (PlayerHealth* health = playerHeal.get()) health->Hit(hitAtk);
}

} // namespace hex
