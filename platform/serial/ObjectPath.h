#pragma once
// Paths between scene objects as scene files and scenarios write them: "/Root/Child" from the
// scene's roots, "Child/Grandchild" below an object, ".." for its parent, "." for itself.
#include <string_view>

namespace hex {

class GameObject;

// nullptr when a step does not exist.
GameObject* resolveObjectPath(GameObject& from, std::string_view path);

} // namespace hex
