#pragma once
// Load-time rules that look beyond one field: across the fields of a component, into the objects
// of a template that a field names, at the object a component sits on. A rule is registered in
// the TypeRegistry for one component type; the SceneLoader runs it on every component of that
// type that the loaded scene can build (its own objects and every object of each template its
// fields name, such as a pool's template, each template once) before anything is built.
//
// A rule that finds a fault calls fail(), which throws a SceneError naming the file, the object
// path, the component and the field: "scene.json: /Pools/A: Pool.template: ...".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace hex {

struct ComponentSpec;
struct ComponentType;
struct ObjectSpec;
struct SceneFile;
class TypeRegistry;

// One component as a file describes it, with the values it will start with.
class SceneComponentView {
public:
    SceneComponentView(const ObjectSpec& object, const ComponentSpec& component)
        : object_(&object), component_(&component) {}

    // The component of `type` on `object`, if it carries one (the first one).
    static std::optional<SceneComponentView> on(const ObjectSpec& object, const ComponentType& type);

    const ObjectSpec& object() const { return *object_; }
    const ComponentType& type() const;

    // The value the field starts with, in its file form (a reference: its path, or null): the
    // file's value (for an object made from a template, the template's value or the scene's
    // override of it), else the constructor's. An unknown field name is a programming error.
    nlohmann::json value(std::string_view field) const;
    // Whether the file gives the field a value at all.
    bool written(std::string_view field) const;
    // The root objects of the templates the field's value names (none for a null value).
    std::vector<const ObjectSpec*> templateRoots(std::string_view field) const;

    [[noreturn]] void fail(std::string_view field, const std::string& message) const;

private:
    const ObjectSpec* object_;
    const ComponentSpec* component_;
};

// Runs every registered rule over the scene; throws SceneError at the first fault.
void checkSceneRules(const TypeRegistry& registry, const SceneFile& scene);

} // namespace hex
