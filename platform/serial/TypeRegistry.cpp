/*
 * Keeps component types by name and scene rules in the order added, both through borrowed
 * pointers, so a registered type must outlive the registry.
 */
#include "platform/serial/TypeRegistry.h"

#include <stdexcept>

namespace hex {

void TypeRegistry::add(const ComponentType& type) {
    if (!types_.emplace(type.name, &type).second)
        throw std::logic_error("component type registered twice: " + type.name);
}

void TypeRegistry::addRule(const ComponentType& type, SceneRule rule) {
    rules_.push_back({&type, std::move(rule)});
}

const ComponentType* TypeRegistry::find(std::string_view name) const {
    const auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second;
}

} // namespace hex
