/*
 * Hands the registry the descriptions of both pools and of CloseSelf, whose `pool` field refers to
 * an ObjPoolNew.
 */
#include "foundation/FoundationTypes.h"

#include "foundation/CloseSelf.h"
#include "foundation/ObjPool.h"
#include "foundation/ObjPoolNew.h"
#include "platform/serial/TypeRegistry.h"

namespace hex {

void registerFoundationTypes(TypeRegistry& registry) {
    registry.add(ObjPoolNew::type());
    registry.add(ObjPool::type());
    registry.add(CloseSelf::type());
}

} // namespace hex
