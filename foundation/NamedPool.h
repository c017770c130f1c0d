#pragma once
// The pools effects and projectiles find by name ("PoolBulletVFX", "MtkPool", ...): the
// ObjPoolNew on the first active object of that name. A scene without one is a scene error that
// names the object, the behaviour and the field the pool was meant for.
#include <stdexcept>
#include <string>
#include <string_view>

#include "foundation/ObjPoolNew.h"
#include "platform/core/Behaviour.h"

namespace hex {

inline ObjPoolNew& namedPool(const Behaviour& holder, std::string_view objectName, const char* field) {
    GameObject* object = holder.Find(objectName);
    ObjPoolNew* pool = object ? object->GetComponent<ObjPoolNew>() : nullptr;
    if (!pool)
        throw std::logic_error(holder.gameObject().path() + ": " + holder.componentType().name + "." + field +
                               ": no active object \"" + std::string(objectName) + "\" with an ObjPoolNew");
    return *pool;
}

} // namespace hex
