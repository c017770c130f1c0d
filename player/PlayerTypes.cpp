/*
 * Hands the component types of the player's behaviours to the registry the caller passes in.
 */
#include "player/PlayerTypes.h"

#include "platform/serial/TypeRegistry.h"
#include "player/FootSkill.h"
#include "player/Gun.h"
#include "player/GunBar.h"
#include "player/Head.h"
#include "player/PlayerCtrl.h"
#include "player/PlayerHealth.h"
#include "player/PlayerMoney.h"
#include "player/UIMove.h"
#include "player/WitchLook.h"

namespace hex {

// A further behaviour needs its header included and an add here before scene files can name it.
void registerPlayerTypes(TypeRegistry& registry) {
    registry.add(PlayerCtrl::type());
    registry.add(Gun::type());
    registry.add(FootSkill::type());
    registry.add(Head::type());
    registry.add(GunBar::type());
    registry.add(PlayerHealth::type());
    registry.add(PlayerMoney::type());
    registry.add(UIMove::type());
    registry.add(WitchLook::type());
}

} // namespace hex
