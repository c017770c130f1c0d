// Fuzz target: scene and template files, loaded and started as the game starts scene 0.
// The input is read twice: as a scene file in scene/ and as a template file in scene/templates/
// that a one-object scene names, so the shipped scenes and templates both seed it. A SceneError
// naming a file is the loader doing its job; any other escape (an unlocated error, a crash, a
// sanitizer report) is a fault.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "fuzz/FuzzFolder.h"
#include "platform/serial/JsonFile.h"
#include "platform/serial/SceneError.h"
#include "platform/serial/SceneLoader.h"

namespace {

const hex::fuzz::FuzzFolder& folder() {
    static const hex::fuzz::FuzzFolder made("scene/templates");
    return made;
}

// A scene holding one object made from the input as a template, under scene 0's settings (its
// layers and tags), as the shipped templates are used.
const nlohmann::json& sceneOverTemplate() {
    static const nlohmann::json made = [] {
        nlohmann::json scene = hex::readJsonFile(std::string(HEXGUN_SOURCE_DIR) + "/scene/scene0.json");
        return nlohmann::json{{"settings", scene.at("settings")},
                              {"objects", {{{"template", "templates/input.json"}}}}};
    }();
    return made;
}

template <class Load> void loadAndStart(Load&& load) {
    try {
        auto file = load();
        auto scene = hex::startScene(file, 1);
    } catch (const hex::SceneError& e) {
        if (!folder().names(e.what())) {
            std::fprintf(stderr, "scene error names no file: %s\n", e.what());
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = hex::fuzz::bytesOf(data, size);
    const auto templateFile = folder().write("input.json", bytes);
    const auto sceneFile = folder().write("../input.json", bytes);
    hex::SceneLoader loader(hex::gameTypes());
    loadAndStart([&] { return loader.loadScene(sceneFile); });
    loadAndStart([&] {
        return loader.loadSceneValue(sceneOverTemplate(),
                                     (templateFile.parent_path().parent_path() / "uses_input.json")
                                         .lexically_normal()
                                         .generic_string(),
                                     templateFile.parent_path().parent_path());
    });
    return 0;
}
