#pragma once
// A fingerprint of a running scene, for telling bit for bit whether two runs are in the same
// state (a replay against its recording). It covers the clocks, the random generator, the input
// the frame read, and every object in creation order, pooled copies included: name, tag, layer,
// active flags, local pose and every component's fields as its field table writes them (the
// same table the scene format and the scenario dumps use, so a field a behaviour adds is
// covered without a second list). Floats are hashed by their bits: local poses directly, field
// values through the table's JSON, whose shortest round-trip form tells every float apart
// except +0 from -0.
//
// What no field table shows (a timed sequence's place in its coroutine, Box2D's internal
// contact cache) is not hashed: a run that parts there shows in the fields a frame later.
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace hex {

class Scene;

class StateHash {
public:
    // 64-bit FNV-1a: simple, stable across compilers and machines, and plenty for telling
    // states apart (it guards against mistakes, not against an adversary).
    void bytes(const void* data, std::size_t size);
    void add(std::uint64_t v);
    void add(float v);
    void add(double v);
    void addText(std::string_view text);
    void addJson(const nlohmann::json& value);

    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 14695981039346656037ull;
};

std::uint64_t hashScene(Scene& scene);
// 16 lowercase hexadecimal digits.
std::string hashText(std::uint64_t hash);

} // namespace hex
