#pragma once
// The fields every scene object has, as scenarios and inspectors set and dump them:
// position, rotation (world; rotation as Euler degrees), localPosition, localRotation,
// localScale, active (its own flag), activeInHierarchy, name, tag, layer; dump only: right, up,
// exists. And set/dump of a component's declared fields by name.
#include <string_view>

#include <nlohmann/json.hpp>

namespace hex {

class Component;
class FieldContext;
class GameObject;

bool isObjectField(std::string_view field);
// Throws SceneError (through ctx.fail) for an unknown or read-only field or a bad value.
void setObjectField(GameObject& object, std::string_view field, const nlohmann::json& value,
                    FieldContext& ctx);
nlohmann::json dumpObjectField(const GameObject* object, std::string_view field);

void setComponentField(Component& component, std::string_view field, const nlohmann::json& value,
                       FieldContext& ctx);
nlohmann::json dumpComponentField(const Component& component, std::string_view field, FieldContext& ctx);

} // namespace hex
