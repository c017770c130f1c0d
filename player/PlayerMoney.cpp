/*
 * Copies the stat sheet's money into a label, once Start has checked both ends.
 */
#include "player/PlayerMoney.h"

#include <string>

#include "foundation/Required.h"
#include "platform/serial/Describe.h"
#include "platform/ui/Text.h"
#include "player/RequiredParts.h"
#include "progression/Bullet.h"

namespace hex {

const ComponentType& PlayerMoney::type() {
    static const DescribedType d =
        Describe<PlayerMoney>("PlayerMoney").field("player", &PlayerMoney::player).done();
    return d.type;
}

void PlayerMoney::Start() {
    required(player, *this, "player");
    requirePart(*this, GetComponent<Text>() != nullptr, "a Text on its object");
}

void PlayerMoney::Update() {
    // The Text is used without a test because Start has refused an object lacking one; `player` is
    // checked again every frame.
    GetComponent<Text>()->text = std::to_string(required(player, *this, "player").money) + "$";
}

} // namespace hex
