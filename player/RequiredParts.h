#pragma once
// Components the witch's behaviours need beside them (on their own object or their parent)
// rather than in a field. They check when they are created, like their references
// (foundation/Required.h), so a scene that lacks one stops at load with a message naming the
// object and the behaviour instead of failing in the middle of a run.
#include <stdexcept>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace hex {

inline void requirePart(const Component& holder, bool present, const std::string& what) {
    if (!present)
        throw std::logic_error(holder.gameObject().path() + ": " + holder.componentType().name + " needs " +
                               what);
}

} // namespace hex
