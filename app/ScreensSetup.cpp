/*
 * Builds the scene of the menu screens from a JSON file: the file is loaded against the menu's
 * types, the shell and raw input systems are added, and then the objects are made.
 */
#include "app/ScreensSetup.h"

#include <stdexcept>

#include "app/menu/MenuTypes.h"
#include "platform/input/RawInput.h"
#include "platform/serial/SceneError.h"
#include "platform/serial/SceneLoader.h"
#include "platform/ui/GameShell.h"

#ifndef HEXGUN_DATA_DIR
// Without a folder given by the build, the path starts from the working directory.
#define HEXGUN_DATA_DIR "."
#endif

namespace hex {

std::filesystem::path bundledScreens() {
    return std::filesystem::path(HEXGUN_DATA_DIR) / "scene" / "screens.json";
}

std::unique_ptr<Scene> startScreens(const std::filesystem::path& path, Settings settings) {
    SceneLoader loader(menuTypes());
    auto file = loader.loadScene(path);
    auto scene = std::make_unique<Scene>(file->settings, 1);
    scene->addSystem(std::make_unique<GameShell>(std::move(settings)));
    scene->addSystem(std::make_unique<RawInput>());
    try {
        SceneLoader::instantiate(*scene, file);
    } catch (const std::logic_error& e) {
        // Adds the scene file's name to the message.
        throw SceneError(file->file + ": " + e.what());
    }
    return scene;
}

} // namespace hex
