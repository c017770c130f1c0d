/*
 * Reads and writes fields by name, with JSON as the common form. Fields of the object itself go
 * through fixed chains of name tests in setObjectField and dumpObjectField, while fields of a
 * component go through the FieldTable of its type. Failures while setting are reported through the
 * FieldContext, which knows the place to name in the message.
 */
#include "platform/serial/ObjectFields.h"

#include <array>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/serial/Codecs.h"

namespace hex {
namespace {

// Lists the settable names together with the dump-only ones. setObjectField uses it just to choose
// its error message, so a new field needs its branch there and in dumpObjectField as well as an
// entry here.
constexpr std::array<std::string_view, 13> kObjectFields{
    "position", "rotation", "localPosition", "localRotation", "localScale", "active", "activeInHierarchy",
    "name",     "tag",      "layer",         "right",         "up",         "exists"};

nlohmann::json vec(const glm::vec3& v) {
    return FieldCodec<glm::vec3>::write(v);
}

// A type without a field table fails like one that lacks the field. The last line relies on
// ctx.fail throwing, since desc would be null there.
const FieldDesc& componentField(const Component& component, std::string_view field, FieldContext& ctx) {
    const FieldTable* table = component.componentType().fields;
    const FieldDesc* desc = table ? table->find(field) : nullptr;
    if (!desc) ctx.fail("unknown field \"" + std::string(field) + "\" of " + component.componentType().name);
    return *desc;
}

} // namespace

bool isObjectField(std::string_view field) {
    for (std::string_view f : kObjectFields)
        if (f == field) return true;
    return false;
}

void setObjectField(GameObject& object, std::string_view field, const nlohmann::json& value,
                    FieldContext& ctx) {
    Transform& t = object.transform();
    auto readVec = [&](int minSize) { return readVector(value, ctx, minSize, 3); };
    // A lone number is a turn about z, as 2D scenes need: 90 becomes the Euler angles (0, 0, 90).
    // Anything else must be a full vector of three.
    auto readRotation = [&]() {
        return value.is_number() ? eulerDegrees(0.0f, 0.0f, value.get<float>()) : eulerDegrees(readVec(3));
    };
    if (field == "position") {
        glm::vec3 p = readVec(2);
        // Two numbers move the object in the plane and keep its depth: [1, 2] on an object at z 5
        // gives (1, 2, 5).
        if (value.size() == 2) p.z = t.position().z;
        t.setPosition(p);
    } else if (field == "localPosition") {
        glm::vec3 p = readVec(2);
        if (value.size() == 2) p.z = t.localPosition().z;
        t.setLocalPosition(p);
    } else if (field == "rotation") {
        t.setRotation(readRotation());
    } else if (field == "localRotation") {
        t.setLocalRotation(readRotation());
    } else if (field == "localScale") {
        glm::vec3 s = readVec(2);
        // Unlike a position, a two-number scale does not keep the old z but sets it to 1.
        if (value.size() == 2) s.z = 1.0f;
        t.setLocalScale(s);
    } else if (field == "active") {
        bool active = false;
        FieldCodec<bool>::read(value, active, ctx);
        object.SetActive(active);
    } else if (field == "name") {
        std::string name;
        FieldCodec<std::string>::read(value, name, ctx);
        object.setName(name);
    } else if (field == "tag") {
        std::string tag;
        FieldCodec<std::string>::read(value, tag, ctx);
        // The tag is checked against the scene's settings before it is stored, so a failure leaves
        // the old one in place.
        if (!object.scene().settings().hasTag(tag)) ctx.fail("unknown tag \"" + tag + "\"");
        object.setTag(tag);
    } else if (field == "layer") {
        std::string layer;
        FieldCodec<std::string>::read(value, layer, ctx);
        // JSON carries the layer's name, the object its index; dumpObjectField turns the index
        // back into the name.
        const auto index = object.scene().settings().layerIndex(layer);
        if (!index) ctx.fail("unknown layer \"" + layer + "\"");
        object.setLayer(*index);
    } else {
        ctx.fail(isObjectField(field) ? "\"" + std::string(field) + "\" can be dumped, not set"
                                      : "unknown object field \"" + std::string(field) + "\"");
    }
}

nlohmann::json dumpObjectField(const GameObject* object, std::string_view field) {
    // Must come before the null test: this is the one field that answers false for a missing
    // object, where the others dump JSON null.
    if (field == "exists") return object != nullptr;
    if (!object) return nullptr;
    const Transform& t = object->transform();
    if (field == "position") return vec(t.position());
    if (field == "rotation") return vec(toEulerDegrees(t.rotation()));
    if (field == "localPosition") return vec(t.localPosition());
    if (field == "localRotation") return vec(toEulerDegrees(t.localRotation()));
    if (field == "localScale") return vec(t.localScale());
    if (field == "right") return vec(t.right());
    if (field == "up") return vec(t.up());
    if (field == "active") return object->activeSelf();
    if (field == "activeInHierarchy") return object->activeInHierarchy();
    if (field == "name") return object->name();
    if (field == "tag") return object->tag();
    if (field == "layer")
        return object->scene().settings().layers.at(static_cast<std::size_t>(object->layer()));
    // An unknown name dumps as null too, without an error.
    return nullptr;
}

void setComponentField(Component& component, std::string_view field, const nlohmann::json& value,
                       FieldContext& ctx) {
    componentField(component, field, ctx).read(component, value, ctx);
}

nlohmann::json dumpComponentField(const Component& component, std::string_view field, FieldContext& ctx) {
    return componentField(component, field, ctx).write(component);
}

} // namespace hex
