#pragma once
// A scene of the game's own behaviours, from a scene value a test writes: loaded and started the
// way the game starts scene 0. Template files the scene names go into `dir`.
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "platform/core/Scene.h"
#include "platform/serial/SceneError.h"
#include "platform/serial/SceneLoader.h"
#include "tests/support/TempDir.h"

namespace hex::test {

struct GameScene {
    static constexpr const char* kFile = "game.json";

    TempDir dir;
    std::shared_ptr<const SceneFile> file;
    std::unique_ptr<Scene> scene;

    // Loads only: the load-time checks run, nothing is built.
    std::shared_ptr<const SceneFile> load(const nlohmann::json& value) {
        SceneLoader loader(gameTypes());
        return loader.loadSceneValue(value, kFile, dir.path());
    }
    Scene& start(const nlohmann::json& value) {
        file = load(value);
        scene = startScene(file, 1);
        return *scene;
    }
    // Frames through runFrame, so a behaviour's scene error names the file.
    void frames(int count, float frameTime) {
        for (int i = 0; i < count; ++i)
            runFrame(*scene, *file, frameTime);
    }
    GameObject& object(const std::string& path) const {
        GameObject* o = scene->findPath(path);
        if (!o) throw std::logic_error("the test scene has no object " + path);
        return *o;
    }
};

} // namespace hex::test
