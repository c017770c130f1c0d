#pragma once
// Widget and media tests build their scenes from scene-file text, through the game's type
// registry, so they see fields exactly as scene files write them.
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/media/Audio.h"
#include "platform/serial/SceneLoader.h"
#include "tests/support/ComponentAt.h"

namespace hex::test {

struct SceneFromText {
    std::unique_ptr<Scene> scene;
    Input* input = nullptr;
    NullAudio* audio = nullptr;

    GameObject& object(const std::string& path) const {
        GameObject* o = scene->findPath(path);
        if (!o) throw std::logic_error("test scene has no " + path);
        return *o;
    }
    template <class T> T& component(const std::string& path) const { return componentAt<T>(*scene, path); }
};

// `objects` is the text of the scene's "objects" list. `addSystems` runs before the objects are
// built (an animation library, say). Throws SceneError as the game would.
// Template paths are relative to `dir`.
inline SceneFromText sceneFromText(const std::string& objects,
                                   const std::function<void(Scene&)>& addSystems = {},
                                   const std::filesystem::path& dir = ".") {
    SceneLoader loader(gameTypes());
    auto file =
        loader.loadSceneValue(nlohmann::json::parse("{\"objects\": " + objects + "}"), "test.json", dir);
    SceneFromText s;
    s.scene = std::make_unique<Scene>(file->settings);
    s.input = &s.scene->addSystem(std::make_unique<Input>());
    s.audio = static_cast<NullAudio*>(&s.scene->addSystem<Audio>(std::make_unique<NullAudio>()));
    if (addSystems) addSystems(*s.scene);
    SceneLoader::instantiate(*s.scene, std::move(file));
    return s;
}

// Loads one component of `type` with `field` set to `value` and any `others` (under a canvas, so
// widgets have a place) and returns what its field table dumps for that field.
inline nlohmann::json fieldRoundTrip(const std::string& type, const std::string& field,
                                     const nlohmann::json& value,
                                     nlohmann::json others = nlohmann::json::object()) {
    nlohmann::json component = std::move(others);
    component["type"] = type;
    component[field] = value;
    nlohmann::json objects =
        nlohmann::json::array({{{"name", "Target"}},
                               {{"name", "UI"},
                                {"components", {{{"type", "Canvas"}}}},
                                {"children", {{{"name", "It"}, {"components", {component}}}}}}});
    SceneFromText s = sceneFromText(objects.dump());
    const Component* c = s.object("/UI/It").components().front().get();
    return c->componentType().fields->find(field)->write(*c);
}

// A field written in a scene file, and the fields its component cannot do without.
struct FieldCase {
    const char* type;
    const char* field;
    const char* value;
    const char* others = "{}";
};

// Every field reads and dumps back unchanged.
inline void expectRoundTrips(std::initializer_list<FieldCase> cases) {
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "." + c.field);
        const nlohmann::json value = nlohmann::json::parse(c.value);
        EXPECT_EQ(fieldRoundTrip(c.type, c.field, value, nlohmann::json::parse(c.others)), value);
    }
}

} // namespace hex::test
