#pragma once
// Scene references a behaviour cannot work without. The loader accepts `null` for any reference,
// so the behaviour checks when it first needs one: a missing reference is a scene error that
// names the object, the component and the field (std::logic_error), never a null dereference.
#include <stdexcept>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Template.h"

namespace hex {

[[noreturn]] inline void missingReference(const Component& holder, const char* field) {
    throw std::logic_error(holder.gameObject().path() + ": " + holder.componentType().name + "." + field +
                           " is not set (or its object is gone)");
}

template <class T> T& required(const Ref<T>& ref, const Component& holder, const char* field) {
    if (T* target = ref.get()) return *target;
    missingReference(holder, field);
}

inline GameObject& required(const ObjectRef& ref, const Component& holder, const char* field) {
    if (GameObject* target = ref.get()) return *target;
    missingReference(holder, field);
}

inline const Template& required(const TemplateRef& ref, const Component& holder, const char* field) {
    if (ref) return *ref;
    missingReference(holder, field);
}

} // namespace hex
