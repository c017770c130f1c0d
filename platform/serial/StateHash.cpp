/*
 * Folds a scene's state into one 64-bit number. hashScene feeds a single StateHash with the
 * clocks, the reload count, the random generator, the input and then each object, and every add
 * function ends in bytes(), which does the mixing. The result depends on the order of the calls,
 * so moving or adding one changes the hash of the same state. Lengths, counts and type tags go in
 * ahead of variable-sized data to keep neighbouring values from running together.
 */
#include "platform/serial/StateHash.h"

#include <cstdio>
#include <random>

#include <nlohmann/json.hpp>

#include "platform/core/Scene.h"
#include "platform/core/StdCompat.h"
#include "platform/input/Input.h"
#include "platform/serial/FieldTable.h"

namespace hex {
namespace {

// Tags before each JSON value, so that [1, [2]] and [[1], 2] hash apart.
enum class JsonTag : std::uint8_t { Null, Bool, Integer, Unsigned, Float, Text, List, Record, Other };

void addClock(StateHash& h, const Clock& c) {
    for (const Ticks t : {c.real, c.game, c.physics, c.frameLength, c.step, c.maxFrame, c.accumulator})
        h.add(static_cast<std::uint64_t>(t));
    h.add(c.timeScale);
    h.add(c.frames);
    h.add(c.physicsSteps);
}

// keys.size() is passed as a byte count, which holds as long as a key takes one byte in the feed.
void addInput(StateHash& h, const Input& input) {
    const Input::Feed feed = input.feed();
    h.bytes(feed.keys.data(), feed.keys.size());
    for (const glm::vec2& s : feed.sticks) {
        h.add(s.x);
        h.add(s.y);
    }
}

void addObject(StateHash& h, const GameObject& o) {
    h.addText(o.name());
    h.addText(o.tag());
    h.add(static_cast<std::uint64_t>(o.layer()));
    // Bit 0 is the object's own flag and bit 1 the effective one: an active object under an
    // inactive parent gives 1, a fully active one 3.
    h.add(static_cast<std::uint64_t>(o.activeSelf()) | static_cast<std::uint64_t>(o.activeInHierarchy())
                                                           << 1);
    const Transform& t = o.transform();
    for (int i = 0; i < 3; ++i) {
        h.add(t.localPosition()[i]);
        h.add(t.localScale()[i]);
    }
    for (int i = 0; i < 4; ++i)
        h.add(t.localRotation()[i]);
    h.add(static_cast<std::uint64_t>(t.children().size()));
    for (const auto& component : o.components()) {
        const ComponentType& type = component->componentType();
        // The type name goes in even when there is no field table, so adding or removing such a
        // component still changes the hash.
        h.addText(type.name);
        if (!type.fields) continue;
        for (const FieldDesc& field : type.fields->fields) {
            if (!field.write) continue;
            h.addText(field.name);
            h.addJson(field.write(*component));
        }
    }
}

} // namespace

void StateHash::bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        value_ ^= p[i];
        value_ *= 1099511628211ull;
    }
}

// Bytes are taken by shifting, lowest first: 0x0102 gives 02 01 and then six zeros.
void StateHash::add(std::uint64_t v) {
    unsigned char b[8];
    for (int i = 0; i < 8; ++i)
        b[i] = static_cast<unsigned char>(v >> (8 * i)); // little-endian whatever the machine
    bytes(b, sizeof b);
}

// The 32 bits are widened to eight bytes, so 1.0f goes in as 0x3f800000 and hashes differently
// from the double 1.0.
void StateHash::add(float v) {
    add(static_cast<std::uint64_t>(compat::bitCast<std::uint32_t>(v)));
}

void StateHash::add(double v) {
    add(compat::bitCast<std::uint64_t>(v));
}

// The length goes first so that "ab", "c" and "a", "bc" differ although their characters join to
// the same text.
void StateHash::addText(std::string_view text) {
    add(static_cast<std::uint64_t>(text.size()));
    bytes(text.data(), text.size());
}

void StateHash::addJson(const nlohmann::json& value) {
    using T = nlohmann::json::value_t;
    // The enumerator's number is what gets hashed, so reordering JsonTag changes the hash of JSON
    // values.
    auto tag = [&](JsonTag t) {
        const auto byte = static_cast<unsigned char>(t);
        bytes(&byte, 1);
    };
    switch (value.type()) {
    case T::null:
        tag(JsonTag::Null);
        break;
    case T::boolean:
        tag(JsonTag::Bool);
        add(static_cast<std::uint64_t>(value.get<bool>()));
        break;
    case T::number_integer:
        tag(JsonTag::Integer);
        // A negative number wraps to its two's complement pattern, -1 to all ones; the tag keeps
        // it apart from the unsigned number with the same bits.
        add(static_cast<std::uint64_t>(value.get<std::int64_t>()));
        break;
    case T::number_unsigned:
        tag(JsonTag::Unsigned);
        add(value.get<std::uint64_t>());
        break;
    case T::number_float:
        tag(JsonTag::Float);
        add(value.get<double>());
        break;
    case T::string:
        tag(JsonTag::Text);
        addText(value.get_ref<const std::string&>());
        break;
    case T::array:
        tag(JsonTag::List);
        // Without the count, [[1], 2] and [[1, 2]] would both hash as list, list, 1, 2.
        add(static_cast<std::uint64_t>(value.size()));
        for (const nlohmann::json& item : value)
            addJson(item);
        break;
    case T::object: // keys come sorted: the same record hashes the same
        tag(JsonTag::Record);
        add(static_cast<std::uint64_t>(value.size()));
        for (const auto& [key, item] : value.items()) {
            addText(key);
            addJson(item);
        }
        break;
    default:
        tag(JsonTag::Other);
        break;
    }
}

std::uint64_t hashScene(Scene& scene) {
    StateHash h;
    addClock(h, scene.clock());
    h.add(scene.reloadCount());
    // The engine's next state_size draws fix its whole state. Its text form would too, but the
    // standard libraries lay that text out differently (one adds the position in the state), and
    // the hash must be the same game's whatever library built it.
    std::mt19937 engine = scene.random().engine();
    // The draws come from a copy, so hashing does not advance the scene's own generator and can be
    // done in the middle of a run.
    for (std::size_t i = 0; i < std::mt19937::state_size; ++i)
        h.add(static_cast<std::uint64_t>(engine()));
    if (const Input* input = scene.system<Input>()) addInput(h, *input);
    h.add(static_cast<std::uint64_t>(scene.objects().size()));
    for (const GameObject* o : scene.objects())
        addObject(h, *o);
    return h.value();
}

std::string hashText(std::uint64_t hash) {
    // Sixteen digits and the terminating zero; short values are padded, so 0xab ends in "ab" after
    // fourteen zeros.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

} // namespace hex
