#pragma once
// Everything a run of the game needs besides the scene file: the component types scene files may
// name, and the systems every scene gets (input, physics, navigation, audio, animation sets).
#include <cstdint>
#include <memory>

#include "platform/core/Scene.h"
#include "platform/media/Audio.h"
#include "platform/serial/SceneLoader.h"
#include "platform/serial/TypeRegistry.h"

namespace hex {

const TypeRegistry& gameTypes();

// A scene made from a loaded scene file, with its systems, built and alive.
std::unique_ptr<Scene> startScene(std::shared_ptr<const SceneFile> file, std::uint32_t seed);
// The same with the given sound backend (a windowed run's) in place of the silent NullAudio.
std::unique_ptr<Scene> startScene(std::shared_ptr<const SceneFile> file, std::uint32_t seed,
                                  std::unique_ptr<Audio> audio);

// One frame of a scene made from `file`. A behaviour that finds its scene unusable (a reference
// not set, a part missing) throws std::logic_error naming the object and the field; this reports
// it as a SceneError that also names the scene file.
void runFrame(Scene& scene, const SceneFile& file, float frameTime);

} // namespace hex
