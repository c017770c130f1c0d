#pragma once
// The component types a scene file may name, by their "type" string. Filled explicitly at start
// (engine built-ins, then the game's behaviours), so nothing depends on static-init order.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ComponentType.h"

namespace hex {

class SceneComponentView;

// A load-time rule over one component of a scene file (platform/serial/SceneRules.h).
using SceneRule = std::function<void(const SceneComponentView&)>;

struct SceneRuleEntry {
    const ComponentType* type;
    SceneRule check;
};

class TypeRegistry {
public:
    // Adding a second type under a taken name is a programming error and throws.
    void add(const ComponentType& type);
    const ComponentType* find(std::string_view name) const;
    const std::map<std::string, const ComponentType*, std::less<>>& all() const { return types_; }

    // A rule the loader runs on every component of `type` a loaded scene can build.
    void addRule(const ComponentType& type, SceneRule rule);
    const std::vector<SceneRuleEntry>& rules() const { return rules_; }

private:
    std::map<std::string, const ComponentType*, std::less<>> types_;
    std::vector<SceneRuleEntry> rules_;
};

} // namespace hex
