#pragma once
// A component's field table: the one description of its fields that the loader, the scenario
// runner's set and dump, and any inspector use. Built with Describe<T> (Describe.h).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Template.h"

namespace hex {

class Component;
class GameObject;
struct ComponentType;
struct PlacedObject;

// What a field's reader may ask of the file it comes from. Errors thrown through fail() carry
// the location (file, object path, component.field).
class FieldContext {
public:
    virtual ~FieldContext() = default;
    // Resolves "/Abs/Path", "Child/Grandchild" or "../Sibling"; fails when it does not resolve.
    virtual GameObject& resolve(std::string_view path) = 0;
    // Loads a template file named relative to the file being read.
    virtual TemplateRef loadTemplate(std::string_view path) = 0;
    // A file (a level, a sprite sheet) named relative to the file being read, as a usable path.
    virtual std::string filePath(std::string_view relative) = 0;
    // True while a file is only being checked: references are checked for form, not resolved.
    virtual bool checkingOnly() const = 0;
    [[noreturn]] virtual void fail(const std::string& message) = 0;
    // While a scene file is read: the objects this component places under its object (replacing
    // any it placed before). Ignored once the scene is being built, which builds them from the file.
    virtual void placeChildren(std::vector<PlacedObject>&& objects) { (void)objects; }
};

struct FieldDesc {
    std::string name;
    std::string kind; // for messages and inspectors: "float", "vec3", "ref ObjPoolNew", "list of int"
    std::function<void(Component&, const nlohmann::json&, FieldContext&)> read;
    std::function<nlohmann::json(const Component&)> write;
};

struct FieldTable {
    std::vector<FieldDesc> fields;
    const FieldDesc* find(std::string_view name) const {
        for (const FieldDesc& f : fields)
            if (f.name == name) return &f;
        return nullptr;
    }
};

} // namespace hex
