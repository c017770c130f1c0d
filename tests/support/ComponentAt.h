#pragma once
// The T component of the object at an absolute path, for tests: a missing object or component
// is a test failure with a message, never a null dereference. Looked up afresh each time, since a
// restart replaces every object.
#include <stdexcept>
#include <string>

#include "platform/core/Scene.h"

namespace hex::test {

template <class T> T& componentAt(const Scene& scene, const std::string& path) {
    GameObject* object = scene.findPath(path);
    if (!object) throw std::logic_error("the test scene has no object " + path);
    T* component = object->GetComponent<T>();
    if (!component) throw std::logic_error("the test scene has no " + T::type().name + " at " + path);
    return *component;
}

} // namespace hex::test
