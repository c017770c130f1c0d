/*
 * Walks a relative path one step at a time through parents and children, and leaves paths that
 * start with '/' to the scene.
 */
#include "platform/serial/ObjectPath.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace hex {

GameObject* resolveObjectPath(GameObject& from, std::string_view path) {
    if (path.empty()) return nullptr;
    if (path.front() == '/') return from.scene().findPath(path);
    Transform* at = &from.transform();
    while (at && !path.empty()) {
        const std::size_t cut = path.find('/');
        const std::string_view step = path.substr(0, cut);
        if (step == "..") {
            // Above a root there is no parent, so the walk ends with nullptr.
            at = at->parent();
        } else if (step != "." && !step.empty()) {
            Transform* next = nullptr;
            // Among children of the same name, the first wins.
            for (Transform* child : at->children())
                if (child->gameObject().name() == step) {
                    next = child;
                    break;
                }
            at = next;
        }
        path = cut == std::string_view::npos ? std::string_view() : path.substr(cut + 1);
    }
    return at ? &at->gameObject() : nullptr;
}

} // namespace hex
