#pragma once
// Objects a component places under its own object while a scene file is read (the objects of a
// Tiled map's object layers): the loader turns each into an object of the scene, made from a
// template or empty, with its fields overridden, exactly as if the scene file had listed it, so
// that everything is checked at load and rebuilt on every restart.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace hex {

// `Component.field` set to `value`, a value as a scene file writes it (a reference as a path
// relative to the placed object).
struct PlacedOverride {
    std::string component;
    std::string field;
    nlohmann::json value;
    std::string where; // the place that wrote it, for messages: `level.tmj: object 7 "Walker": property
                       // "Enemy.speed"`
};

struct PlacedObject {
    std::string name;
    std::string where;                  // for messages: `level.tmj: object 7 "Walker"`
    std::filesystem::path templateFile; // empty: an empty object (a point, a marker)
    glm::vec3 position{0.0f};           // local to the parent
    float rotation = 0.0f;              // degrees about z
    std::optional<glm::vec2> boxSize;   // goes to the object's BoxCollider2D.size, if it has one
    std::vector<PlacedOverride> overrides;
    std::vector<PlacedObject> children;
    std::filesystem::path baseDir; // files named in override values are relative to this
};

} // namespace hex
