#pragma once
// `hexgun scenario FILE.json`: loads the scenario's scene, plays its steps against a fixed frame
// time and prints one JSON line per dump or count. The whole file is checked before the first
// frame; an object, component or field that is missing when its step runs is an error then.
#include <filesystem>
#include <iosfwd>

#include "platform/serial/TypeRegistry.h"

namespace hex {

// Returns normally when the scenario ran to its end; throws SceneError otherwise.
// `types` are the component types its scene may name (the game's, unless a test says otherwise).
void runScenario(const std::filesystem::path& file, std::ostream& out, const TypeRegistry& types);
void runScenario(const std::filesystem::path& file, std::ostream& out);

} // namespace hex
