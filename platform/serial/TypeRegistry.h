#pragma once
// The component types a scene file may name, by their "type" string. Filled explicitly at start
// (engine built-ins, then the game's behaviours), so nothing depends on static-init order.
#include <map>
#include <string>
#include <string_view>

#include "platform/core/ComponentType.h"

namespace hex {

class TypeRegistry {
public:
    // Adding a second type under a taken name is a programming error and throws.
    void add(const ComponentType& type);
    const ComponentType* find(std::string_view name) const;
    const std::map<std::string, const ComponentType*, std::less<>>& all() const { return types_; }

private:
    std::map<std::string, const ComponentType*, std::less<>> types_;
};

} // namespace hex
