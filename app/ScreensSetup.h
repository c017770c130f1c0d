#pragma once
// The screens around the game in a window: the pause menu, the settings, the remap and touch
// layout screens and the run banner, a scene of their own (scene/screens.json, built from the
// templates in scene/templates/) with a GameShell holding the player's settings and a RawInput.
#include <filesystem>
#include <memory>

#include "platform/core/Scene.h"
#include "platform/settings/Settings.h"

namespace hex {

std::filesystem::path bundledScreens();

// A bad screens file is a SceneError naming the file, the object and the field.
std::unique_ptr<Scene> startScreens(const std::filesystem::path& file, Settings settings);

} // namespace hex
