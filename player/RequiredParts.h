#pragma once
// Components the witch's behaviours need beside them (on their own object or their parent)
// rather than in a field. They check when they are created, like their references
// (foundation/Required.h), so a scene that lacks one stops at load with a message naming the
// object and the behaviour instead of failing in the middle of a run.
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace hex {

// Takes a view, not a string: behaviours that fetch their parts at each use check them every
// frame, and a string made of the text there would be a heap allocation per check.
inline void requirePart(const Component& holder, bool present, std::string_view what) {
    if (!present)
        throw std::logic_error(holder.gameObject().path() + ": " + holder.componentType().name + " needs " +
                               std::string(what));
}

} // namespace hex
