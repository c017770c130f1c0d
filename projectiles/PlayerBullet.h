#pragma once
// The witch's bullet in flight: every frame it moves `moveSpeed` world units per second along
// its own right axis (the fire point's aim). The gun marks `needsound` on every bullet it
// spawns: true for an aimed shot, false for a random one.
//
// For now that is all a bullet does: its template also carries a CloseSelf that hands it back
// to the gun's bullet pool when its lifetime is over. Hits, damage, piercing, the trail and the
// shot sound join it later.
#include "platform/core/Behaviour.h"

namespace hex {

class PlayerBullet : public Behaviour {
public:
    static const ComponentType& type();

    // Scene fields.
    float moveSpeed = 10.0f;
    bool needsound = false;

    void Update();
};

} // namespace hex
