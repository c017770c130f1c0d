/*
 * Walks the object specs of a loaded scene, parents before children, and hands each component to
 * the rules registered for its type. checkSceneRules sends one Walk over the scene's root objects;
 * from each component the walk also enters the templates its fields name. A rule sees a component
 * through a SceneComponentView, which borrows the specs and so must not outlive them. A fault in
 * the scene leaves as a SceneError through fail(), while a rule that asks for a field its type
 * does not describe gets a std::logic_error.
 */
#include "platform/serial/SceneRules.h"

#include <memory>
#include <set>
#include <stdexcept>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/serial/SceneError.h"
#include "platform/serial/SceneLoader.h"
#include "platform/serial/TypeRegistry.h"

namespace hex {
namespace {

const FieldDesc& describedField(const ComponentType& type, std::string_view field) {
    const FieldDesc* desc = type.fields ? type.fields->find(field) : nullptr;
    if (!desc)
        throw std::logic_error("scene rule of " + type.name + " asks for unknown field " +
                               std::string(field));
    return *desc;
}

// Null means the file gave no value, so the constructor's value applies; a field written as null
// still has a FieldSpec.
const FieldSpec* writtenField(const ComponentSpec& component, std::string_view field) {
    for (const FieldSpec& f : component.fields)
        if (f.field->name == field) return &f;
    return nullptr;
}

// Every object the scene can build, each template's objects once (templates may name each other).
class Walk {
public:
    explicit Walk(const TypeRegistry& registry) : registry_(registry) {}

    void object(const ObjectSpec& spec) {
        for (const ComponentSpec& component : spec.components) {
            for (const SceneRuleEntry& rule : registry_.rules())
                if (rule.type == component.type) rule.check(SceneComponentView(spec, component));
            // A template enters seen_ before its objects are walked, so one that names itself,
            // directly or through another, ends the recursion at the second meeting. The set lasts
            // for the whole scene, not for one root object.
            for (const FieldSpec& field : component.fields)
                for (const auto& [path, tmpl] : field.templates)
                    if (tmpl && seen_.insert(tmpl).second)
                        if (const ObjectSpec* root = templateSpec(*tmpl)) object(*root);
        }
        for (const ObjectSpec& child : spec.children)
            object(child);
    }

private:
    const TypeRegistry& registry_;
    std::set<const Template*> seen_;
};

} // namespace

std::optional<SceneComponentView> SceneComponentView::on(const ObjectSpec& object,
                                                         const ComponentType& type) {
    for (const ComponentSpec& component : object.components)
        if (component.type == &type) return SceneComponentView(object, component);
    return std::nullopt;
}

const ComponentType& SceneComponentView::type() const {
    return *component_->type;
}

nlohmann::json SceneComponentView::value(std::string_view field) const {
    const FieldDesc& desc = describedField(type(), field);
    if (const FieldSpec* f = writtenField(*component_, field)) return f->value;
    // The default is read off a newly made component, which is destroyed on return, so defaults
    // need no second list.
    const std::unique_ptr<Component> fresh(type().create());
    return desc.write(*fresh);
}

bool SceneComponentView::written(std::string_view field) const {
    // Called only for its throw: a misspelt name must not pass as a field that was not written.
    describedField(type(), field);
    return writtenField(*component_, field) != nullptr;
}

std::vector<const ObjectSpec*> SceneComponentView::templateRoots(std::string_view field) const {
    describedField(type(), field);
    std::vector<const ObjectSpec*> roots;
    // An unwritten field gives an empty list; the constructor's value is not consulted here.
    if (const FieldSpec* f = writtenField(*component_, field))
        for (const auto& [path, tmpl] : f->templates)
            if (const ObjectSpec* root = tmpl ? templateSpec(*tmpl) : nullptr) roots.push_back(root);
    return roots;
}

void SceneComponentView::fail(std::string_view field, const std::string& message) const {
    throw SceneError(object_->file + ": " + object_->path + ": " + type().name + "." + std::string(field) +
                     ": " + message);
}

void checkSceneRules(const TypeRegistry& registry, const SceneFile& scene) {
    if (registry.rules().empty()) return;
    Walk walk(registry);
    for (const ObjectSpec& object : scene.objects)
        walk.object(object);
}

} // namespace hex
