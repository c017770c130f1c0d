#pragma once
// `hexgun scenario FILE.json`: loads the scenario's scene, plays its steps against a fixed frame
// time and prints one JSON line per dump or count. The whole file is checked before the first
// frame; an object, component or field that is missing when its step runs is an error then.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/serial/SceneLoader.h"
#include "platform/serial/TypeRegistry.h"

namespace hex {

struct ScenarioStep {
    long after = 0;
    std::string action; // set | key | stick | press | call | dump | count
    nlohmann::json body;
    std::string where; // file and step, for messages
};

// A scenario file read and checked, its scene loaded, ready to play.
struct Scenario {
    std::string file;
    std::shared_ptr<const SceneFile> scene;
    std::uint32_t seed = 1;
    float frameTime = 0.02f;
    long frames = 0;
    std::vector<ScenarioStep> steps; // by frame
};

// Throws SceneError naming the file (and the step or key) for anything that cannot be played.
Scenario readScenario(const std::filesystem::path& file, const TypeRegistry& types);

// Returns normally when the scenario ran to its end; throws SceneError otherwise.
// `types` are the component types its scene may name (the game's, unless a test says otherwise).
void runScenario(const std::filesystem::path& file, std::ostream& out, const TypeRegistry& types);
void runScenario(const std::filesystem::path& file, std::ostream& out);

} // namespace hex
