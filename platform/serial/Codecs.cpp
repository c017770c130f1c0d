/*
 * Turns JSON values into typed fields and back, for the codecs too long to sit in the header. Each
 * reader checks the shape of the value first and reports a mismatch through ctx.fail(), which does
 * not return, so the code after a check can rely on it. Floats, alone or inside vectors, colours
 * and curves, pass through readFloat() and floatToJson(), which keeps range checks and number
 * formatting the same everywhere. References also need the context to find objects and load
 * templates.
 */
#include "platform/serial/Codecs.h"

#include <cmath>
#include <limits>

#include "platform/core/StdCompat.h"
#include "platform/physics/PhysicsTypes.h"

namespace hex {

// Words the type with its article so it fits after "got " in an error. The default covers the
// integer, unsigned and float kinds, which a reader of the file sees as one.
std::string describeJsonType(const nlohmann::json& v) {
    switch (v.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::boolean:
        return "a boolean";
    case nlohmann::json::value_t::string:
        return "a string";
    case nlohmann::json::value_t::array:
        return "a list";
    case nlohmann::json::value_t::object:
        return "an object";
    default:
        return "a number";
    }
}

// Infinities and NaN become null, since JSON has no number for them.
nlohmann::json floatToJson(float value) {
    if (!std::isfinite(value)) return nullptr;
    char buffer[32];
    // Whole values print as integers (21, not 21.0), as outside tools expect of counts and steps.
    if (value == std::trunc(value) && std::abs(value) < 9.0e15f) return static_cast<std::int64_t>(value);
    // The shortest float text is parsed again as a double so that 0.1f prints as 0.1; widening the
    // float directly would print 0.10000000149011612. The text ends at result.ptr, not at a
    // terminator.
    const auto result = compat::toChars(buffer, buffer + sizeof buffer, value);
    return std::stod(std::string(buffer, result.ptr));
}

float readFloat(const nlohmann::json& v, FieldContext& ctx) {
    if (!v.is_number()) ctx.fail("expected a number, got " + describeJsonType(v));
    // Beyond float range the value would become infinite and pass every "above 0" check.
    if (std::abs(v.get<double>()) > static_cast<double>(std::numeric_limits<float>::max()))
        ctx.fail("number " + v.dump() + " is beyond the range of a float");
    // The range test above is made on the double, before this narrowing could lose the real size.
    return v.get<float>();
}

// The library holds non-negative whole numbers as unsigned and counts them as integers too, so the
// unsigned case is tested first. That way a value above the int64 range is compared as it stands
// and not wrapped to a negative one.
void FieldCodec<int>::read(const nlohmann::json& v, int& out, FieldContext& ctx) {
    constexpr auto kLow = std::numeric_limits<int>::min();
    constexpr auto kHigh = std::numeric_limits<int>::max();
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(kHigh))
            ctx.fail("whole number " + v.dump() + " is above the largest allowed, " + std::to_string(kHigh));
        out = static_cast<int>(v.get<std::uint64_t>());
        return;
    }
    if (v.is_number_integer()) {
        if (v.get<std::int64_t>() < kLow || v.get<std::int64_t>() > kHigh)
            ctx.fail("whole number " + v.dump() + " is outside " + std::to_string(kLow) + " to " +
                     std::to_string(kHigh));
        out = static_cast<int>(v.get<std::int64_t>());
        return;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // Whole values written as floats are accepted: 5.0 gives 5 and 1e3 gives 1000, while 5.5
        // fails. The bound keeps the cast within int.
        if (d == std::floor(d) && std::abs(d) < 2147483647.0) {
            out = static_cast<int>(d);
            return;
        }
        ctx.fail("expected a whole number, got " + v.dump());
    }
    ctx.fail("expected a whole number, got " + describeJsonType(v));
}

// Reads minSize to maxSize numbers into a vec3 and leaves the rest at 0, so [1, 2] read with sizes
// 2 to 3 gives (1, 2, 0). The error text names just the two ends, which suits sizes that differ by
// one at most.
glm::vec3 readVector(const nlohmann::json& v, FieldContext& ctx, int minSize, int maxSize) {
    const auto size = static_cast<int>(v.is_array() ? v.size() : 0);
    if (!v.is_array() || size < minSize || size > maxSize) {
        const std::string want = minSize == maxSize
                                     ? std::to_string(minSize)
                                     : std::to_string(minSize) + " or " + std::to_string(maxSize);
        ctx.fail("expected a list of " + want + " numbers, got " +
                 (v.is_array() ? v.dump() : describeJsonType(v)));
    }
    glm::vec3 out(0.0f);
    for (int i = 0; i < size; ++i) {
        out[i] = readFloat(v[static_cast<std::size_t>(i)], ctx);
        // Vectors are positions, offsets, sizes and scales: bounded like the world.
        if (std::abs(out[i]) > kWorldExtent)
            ctx.fail("expected values within +-" + std::to_string(static_cast<int>(kWorldExtent)) + ", got " +
                     v.dump());
    }
    return out;
}

void FieldCodec<Color>::read(const nlohmann::json& v, Color& out, FieldContext& ctx) {
    if (!v.is_array() || v.size() != 4)
        ctx.fail("expected a colour [r, g, b, a], got " + describeJsonType(v));
    // Braces evaluate left to right, so the first bad component is the one reported.
    out = {readFloat(v[0], ctx), readFloat(v[1], ctx), readFloat(v[2], ctx), readFloat(v[3], ctx)};
}

void FieldCodec<AnimationCurve>::read(const nlohmann::json& v, AnimationCurve& out, FieldContext& ctx) {
    if (!v.is_object() || !v.contains("keys") || !v["keys"].is_array())
        ctx.fail("expected a curve {\"keys\": [[time, value, inTangent, outTangent], ...]}");
    // Keys are gathered apart from `out`, so a bad key leaves the old curve in place.
    std::vector<CurveKey> keys;
    for (const auto& key : v["keys"]) {
        if (!key.is_array() || key.size() < 2 || key.size() > 4)
            ctx.fail("a curve key is [time, value] or [time, value, inTangent, outTangent], got " +
                     key.dump());
        CurveKey k;
        k.time = readFloat(key[0], ctx);
        k.value = readFloat(key[1], ctx);
        // A tangent left out keeps the default of CurveKey.
        if (key.size() > 2) k.inTangent = readFloat(key[2], ctx);
        if (key.size() > 3) k.outTangent = readFloat(key[3], ctx);
        keys.push_back(k);
    }
    out = AnimationCurve(std::move(keys));
}

nlohmann::json FieldCodec<AnimationCurve>::write(const AnimationCurve& c) {
    nlohmann::json keys = nlohmann::json::array();
    for (const CurveKey& k : c.keys())
        keys.push_back(
            {floatToJson(k.time), floatToJson(k.value), floatToJson(k.inTangent), floatToJson(k.outTangent)});
    // The doubled braces make an object with one member, "keys", which is the form read() expects.
    return {{"keys", keys}};
}

// A null object gives JSON null, which the reference readers take back as an empty reference.
nlohmann::json pathOf(const GameObject* object) {
    return object ? nlohmann::json(object->path()) : nlohmann::json();
}

void FieldCodec<ObjectRef>::read(const nlohmann::json& v, ObjectRef& out, FieldContext& ctx) {
    if (v.is_null()) {
        out = ObjectRef();
        return;
    }
    if (!v.is_string() || v.get<std::string>().empty())
        ctx.fail("expected an object path or null, got " + describeJsonType(v));
    // During a check `out` stays as it was: the form of the path has been tested, but the object
    // it names may not exist yet.
    if (ctx.checkingOnly()) return;
    out = ObjectRef(&ctx.resolve(v.get<std::string>()));
}

void FieldCodec<TemplateRef>::read(const nlohmann::json& v, TemplateRef& out, FieldContext& ctx) {
    if (v.is_null()) {
        out = nullptr;
        return;
    }
    if (!v.is_string()) ctx.fail("expected a template file path, got " + describeJsonType(v));
    // Unlike an object path, a template is asked for during a check as well.
    out = ctx.loadTemplate(v.get<std::string>());
}

} // namespace hex
