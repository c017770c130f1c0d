/*
 * Sends an enemy that enters the trigger out of play and restarts the run when the witch does;
 * other colliders are ignored.
 */
#include "runflow/KillZone.h"

#include "enemies/Enemy.h"
#include "foundation/ContactOwner.h"
#include "platform/serial/Describe.h"
#include "player/PlayerHealth.h"

namespace hex {

const ComponentType& KillZone::type() {
    static const DescribedType d = Describe<KillZone>("KillZone").done();
    return d.type;
}

void KillZone::OnTriggerEnter2D(Collider2D& other) {
    if (Enemy* enemy = contactOwner<Enemy>(other)) {
        // An enemy already inactive is not sent away again.
        if (enemy->gameObject().activeInHierarchy()) enemy->leavePlay();
    } else if (PlayerHealth* witch = contactOwner<PlayerHealth>(other)) {
        witch->RestartGame();
    }
}

} // namespace hex
