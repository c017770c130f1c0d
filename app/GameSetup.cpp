#include "app/GameSetup.h"

#include "platform/input/Input.h"

namespace hex {

const TypeRegistry& gameTypes() {
    static const TypeRegistry registry = [] {
        TypeRegistry r;
        return r;
    }();
    return registry;
}

std::unique_ptr<Scene> startScene(std::shared_ptr<const SceneFile> file, std::uint32_t seed) {
    auto scene = std::make_unique<Scene>(file->settings, seed);
    scene->addSystem(std::make_unique<Input>());
    SceneLoader::instantiate(*scene, std::move(file));
    return scene;
}

} // namespace hex
