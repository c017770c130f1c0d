/*
 * Registers the run-flow component types so that the loader can create them by name, and adds the
 * load-time check on the difficulty clock, so one call sets up both.
 */
#include "runflow/RunflowTypes.h"

#include "platform/serial/TypeRegistry.h"
#include "runflow/Challenge.h"
#include "runflow/EnemyShuaxinLuoji.h"
#include "runflow/KillZone.h"
#include "runflow/RunflowSceneRules.h"
#include "runflow/TimeLevelCtrl.h"
#include "runflow/TimeLevelLabel.h"
#include "runflow/TimeTimer.h"

namespace hex {

void registerRunflowTypes(TypeRegistry& registry) {
    registry.add(EnemyShuaxinLuoji::type());
    registry.add(TimeLevelCtrl::type());
    registry.add(TimeLevelLabel::type());
    registry.add(TimeTimer::type());
    registry.add(Challenge::type());
    registry.add(KillZone::type());
    addRunflowSceneRules(registry);
}

} // namespace hex
