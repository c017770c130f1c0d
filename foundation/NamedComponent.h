#pragma once
// What behaviours find by name (the pools "PoolBulletVFX" and "MtkPool", the stat sheet and the
// health on "Player", the difficulty clock on "TimeLevel"): the T on the first active object of
// that name. A scene without it is a scene error naming the holder, the field it was meant for
// and what was missing, never a null dereference later.
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"

namespace hex {

template <class T>
T& namedComponent(const Behaviour& holder, std::string_view objectName, const char* field) {
    GameObject* object = holder.Find(objectName);
    if (T* found = object ? object->GetComponent<T>() : nullptr) return *found;
    throw std::logic_error(holder.gameObject().path() + ": " + holder.componentType().name + "." + field +
                           ": needs an active object \"" + std::string(objectName) + "\" carrying a " +
                           T::type().name + (object ? " (it has none)" : " (there is no such object)"));
}

} // namespace hex
