#include "projectiles/PlayerBullet.h"

#include "platform/serial/Describe.h"

namespace hex {

const ComponentType& PlayerBullet::type() {
    static const DescribedType d = Describe<PlayerBullet>("PlayerBullet")
                                       .field("moveSpeed", &PlayerBullet::moveSpeed)
                                       .field("needsound", &PlayerBullet::needsound)
                                       .done();
    return d.type;
}

void PlayerBullet::Update() {
    Transform& t = transform();
    t.setPosition(t.position() + t.right() * moveSpeed * deltaTime());
}

} // namespace hex
