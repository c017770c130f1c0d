#include "runflow/RunflowTypes.h"

#include "platform/serial/TypeRegistry.h"
#include "runflow/TimeLevelCtrl.h"

namespace hex {

void registerRunflowTypes(TypeRegistry& registry) {
    registry.add(TimeLevelCtrl::type());
}

} // namespace hex
