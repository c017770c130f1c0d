#pragma once
// The screens' systems as their behaviours reach them: a screen built into a scene without
// them is a scene error naming the object and the behaviour, not a null dereference.
#include <stdexcept>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/RawInput.h"
#include "platform/ui/GameShell.h"

namespace hex {

template <class System> System& screenSystem(const Component& holder, const char* what) {
    if (System* s = holder.gameObject().scene().template system<System>()) return *s;
    throw std::logic_error(holder.gameObject().path() + ": " + holder.componentType().name +
                           " needs the screens' " + what +
                           " (it runs in the screens' scene, not the game's)");
}

inline GameShell& shellOf(const Component& holder) {
    return screenSystem<GameShell>(holder, "GameShell");
}

inline RawInput& rawInputOf(const Component& holder) {
    return screenSystem<RawInput>(holder, "RawInput");
}

} // namespace hex
