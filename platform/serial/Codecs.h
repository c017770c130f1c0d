/*
 * Maps each C++ field type to the code that reads it from JSON, writes it back and names its kind
 * for messages. Field tables pick a codec by the member's type at compile time, and codecs build
 * on one another: a list uses its element's codec, a component reference uses the object
 * reference's. A reader assigns its result after its checks, so a value that fails leaves the
 * field as it was. Short codecs are defined here, the longer ones in the source file.
 */
#pragma once
// How each kind of field value reads from and writes to JSON. A new kind of field gets a
// FieldCodec specialisation here (or next to its type) and is then usable in every field table.
#include <charconv>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/AnimationCurve.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Template.h"
#include "platform/serial/FieldTable.h"

namespace hex {

// A file a field names (a level map, a sprite sheet), written relative to the file that names
// it and held as a path the program can open.
struct AssetPath {
    std::string path;
    // An empty path stands for no file; the codec below keeps it empty and does not resolve it.
    bool empty() const { return path.empty(); }
};

// A colour [r, g, b, a] in 0..1.
struct Color {
    // A colour that no file sets is opaque white.
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    bool operator==(const Color&) const = default;
};

std::string describeJsonType(const nlohmann::json& value);
// A float as the shortest decimal that reads back as the same float (0.1f dumps as 0.1).
nlohmann::json floatToJson(float value);
// Fails on anything but a number within float range; the other float-based readers go through it.
float readFloat(const nlohmann::json& value, FieldContext& ctx);
// Fails unless the list holds minSize to maxSize numbers, each within the world's extent either
// way; components not given are 0.
glm::vec3 readVector(const nlohmann::json& value, FieldContext& ctx, int minSize, int maxSize);
nlohmann::json pathOf(const GameObject* object);

// `Enable` is there for specialisations that cover a whole family of types by a condition, as the
// enum one below does. A type without a codec stops the build where a table names it.
template <class M, class Enable = void>
struct FieldCodec; // no codec: the field's type cannot live in a scene file

template <> struct FieldCodec<bool> {
    static constexpr const char* kind = "bool";
    static void read(const nlohmann::json& v, bool& out, FieldContext& ctx) {
        // Numbers are refused, so 0 and 1 do not stand for false and true.
        if (!v.is_boolean()) ctx.fail("expected true or false, got " + describeJsonType(v));
        out = v.get<bool>();
    }
    static nlohmann::json write(bool v) { return v; }
};

template <> struct FieldCodec<int> {
    static constexpr const char* kind = "int";
    static void read(const nlohmann::json& v, int& out, FieldContext& ctx);
    static nlohmann::json write(int v) { return v; }
};

template <> struct FieldCodec<float> {
    static constexpr const char* kind = "float";
    static void read(const nlohmann::json& v, float& out, FieldContext& ctx) { out = readFloat(v, ctx); }
    static nlohmann::json write(float v) { return floatToJson(v); }
};

template <> struct FieldCodec<std::string> {
    static constexpr const char* kind = "string";
    static void read(const nlohmann::json& v, std::string& out, FieldContext& ctx) {
        if (!v.is_string()) ctx.fail("expected a string, got " + describeJsonType(v));
        out = v.get<std::string>();
    }
    static nlohmann::json write(const std::string& v) { return v; }
};

template <> struct FieldCodec<AssetPath> {
    static constexpr const char* kind = "file";
    static void read(const nlohmann::json& v, AssetPath& out, FieldContext& ctx) {
        if (!v.is_string()) ctx.fail("expected a file path, got " + describeJsonType(v));
        // An empty string skips filePath(), which would otherwise be asked to resolve a name that
        // isn't there.
        out.path = v.get<std::string>().empty() ? std::string() : ctx.filePath(v.get<std::string>());
    }
    // Writes the path as held, that is what filePath() returned, and not the text that was read.
    static nlohmann::json write(const AssetPath& a) { return a.path; }
};

template <> struct FieldCodec<glm::vec2> {
    static constexpr const char* kind = "vec2";
    static void read(const nlohmann::json& v, glm::vec2& out, FieldContext& ctx) {
        const glm::vec3 p = readVector(v, ctx, 2, 2);
        out = {p.x, p.y};
    }
    // Two numbers in braces become a JSON list; the library makes an object of braces just when
    // each element is a pair led by a string.
    static nlohmann::json write(const glm::vec2& v) { return {floatToJson(v.x), floatToJson(v.y)}; }
};

template <> struct FieldCodec<glm::vec3> {
    static constexpr const char* kind = "vec3";
    static void read(const nlohmann::json& v, glm::vec3& out, FieldContext& ctx) {
        // z may be left out and is then 0, so [3, 4] reads as (3, 4, 0). Writing gives all three.
        out = readVector(v, ctx, 2, 3);
    }
    static nlohmann::json write(const glm::vec3& v) {
        return {floatToJson(v.x), floatToJson(v.y), floatToJson(v.z)};
    }
};

template <> struct FieldCodec<Color> {
    static constexpr const char* kind = "colour";
    static void read(const nlohmann::json& v, Color& out, FieldContext& ctx);
    static nlohmann::json write(const Color& c) {
        return {floatToJson(c.r), floatToJson(c.g), floatToJson(c.b), floatToJson(c.a)};
    }
};

template <> struct FieldCodec<AnimationCurve> {
    static constexpr const char* kind = "curve";
    static void read(const nlohmann::json& v, AnimationCurve& out, FieldContext& ctx);
    static nlohmann::json write(const AnimationCurve& c);
};

template <> struct FieldCodec<ObjectRef> {
    static constexpr const char* kind = "object";
    static void read(const nlohmann::json& v, ObjectRef& out, FieldContext& ctx);
    static nlohmann::json write(const ObjectRef& r) { return pathOf(r.get()); }
};

template <> struct FieldCodec<TemplateRef> {
    static constexpr const char* kind = "template";
    static void read(const nlohmann::json& v, TemplateRef& out, FieldContext& ctx);
    static nlohmann::json write(const TemplateRef& t) {
        // An empty reference writes null, which read() turns back into an empty one.
        return t ? nlohmann::json(t->path()) : nlohmann::json();
    }
};

// A reference to the component of type T on the object the path names.
template <class T> struct FieldCodec<Ref<T>> {
    // A std::string and not a literal, because the component's name comes from T::type() at run
    // time.
    static inline const std::string kind = "ref " + T::type().name;
    static void read(const nlohmann::json& v, Ref<T>& out, FieldContext& ctx) {
        ObjectRef object;
        // Leaves `object` empty for null and also during a check, when paths are not resolved. In
        // both cases the reference is cleared and the component test below is skipped.
        FieldCodec<ObjectRef>::read(v, object, ctx);
        if (!object) {
            out = Ref<T>();
            return;
        }
        T* component = object->template GetComponent<T>();
        // Reading `v` as a string is sound here: an object was found, so `v` passed as a path.
        if (!component) ctx.fail("\"" + v.get<std::string>() + "\" has no " + T::type().name + " component");
        out = Ref<T>(component);
    }
    // The component itself is not written, just its object's path; read() finds the component
    // again by type.
    static nlohmann::json write(const Ref<T>& r) { return pathOf(r ? r.object().get() : nullptr); }
};

// The names are both what files contain and what errors list, so changing one changes which files
// load.
template <class E> struct EnumNames; // specialise with `static constexpr std::pair<E, const char*> names[]`

// Matches the text exactly, case included, and takes the first entry that fits. Without a match it
// fails with the allowed names joined by bars, such as "A|B|C".
template <class E> struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr const char* kind = "name";
    static void read(const nlohmann::json& v, E& out, FieldContext& ctx) {
        std::string allowed;
        if (v.is_string())
            for (const auto& [value, name] : EnumNames<E>::names) {
                if (v.get<std::string>() == name) {
                    out = value;
                    return;
                }
            }
        for (const auto& entry : EnumNames<E>::names)
            allowed += std::string(allowed.empty() ? "" : "|") + entry.second;
        ctx.fail("expected one of " + allowed + ", got " +
                 (v.is_string() ? "\"" + v.get<std::string>() + "\"" : describeJsonType(v)));
    }
    static nlohmann::json write(E e) {
        for (const auto& [value, name] : EnumNames<E>::names)
            if (value == e) return name;
        // A value that has no entry in the names is written as null.
        return nullptr;
    }
};

template <class M> struct FieldCodec<std::vector<M>> {
    // Built from the element's kind, so a nested list reads "list of list of int".
    static inline const std::string kind = std::string("list of ") + FieldCodec<M>::kind;
    static void read(const nlohmann::json& v, std::vector<M>& out, FieldContext& ctx) {
        if (!v.is_array()) ctx.fail("expected a list, got " + describeJsonType(v));
        // Elements start as default values, not as the field's present ones, so anything an
        // element's reader leaves alone keeps its default.
        std::vector<M> items(v.size());
        for (std::size_t i = 0; i < v.size(); ++i)
            FieldCodec<M>::read(v[i], items[i], ctx);
        // Replaces the whole list at once, after every element has been read; an error in the
        // third element leaves the old list untouched. An empty JSON list empties the field.
        out = std::move(items);
    }
    static nlohmann::json write(const std::vector<M>& items) {
        // Starts as an explicit array so that an empty list is written as [] and not as null.
        nlohmann::json array = nlohmann::json::array();
        for (const M& item : items)
            array.push_back(FieldCodec<M>::write(item));
        return array;
    }
};

} // namespace hex
