/*
 * Writes a small player scene to a temporary directory, loads it back through SceneLoader and
 * gives tests typed access to its components. The constructor patches the base JSON, saves it,
 * builds the Scene from the loaded settings, adds the input and audio systems and then
 * instantiates the objects. Overrides go in before the file is written, so they survive a restart.
 * Tests then step the scene and read the outcome through lookups by path.
 */
#pragma once
// The character's stat sheet and health with their widgets, written to a scene file and loaded
// the way the game loads scene 0, so that a restart rebuilds the scene from that file.
//
// `fields` override those of the Player's component of type `component` ("Bullet",
// "PlayerHealth"); a null value unsets a reference.
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/media/Audio.h"
#include "platform/serial/SceneLoader.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/PlayerHealth.h"
#include "progression/Bullet.h"
#include "tests/support/ComponentAt.h"
#include "tests/support/TempDir.h"

namespace hex::test {

// The Player has to stay the first object, because the constructor patches the components of
// objects[0]. maxFrame is 3 so that tests can run single frames as long as 2.5 s. Each call parses
// a new document, which the caller may change freely.
inline nlohmann::json basePlayerScene() {
    return nlohmann::json::parse(R"({
      "settings": {"physicsStep": 0.02, "maxFrame": 3, "tags": ["Player"]},
      "objects": [
        {"name": "Player", "tag": "Player", "components": [
          {"type": "AudioSource", "clip": "hurt"},
          {"type": "Bullet", "money": 0, "slider": "/UI/LevelBar", "text": "/UI/LevelLabel", "healCCC": "/Player"},
          {"type": "PlayerHealth", "health": 300, "healthMax": 300, "cd": 1,
           "ss": "/UI/HealthBar", "num": "/UI/HealthText", "red": "/UI/Red"}]},
        {"name": "UI", "components": [{"type": "Canvas"}], "children": [
          {"name": "LevelBar", "components": [{"type": "Slider", "maxValue": 100}]},
          {"name": "LevelLabel", "components": [{"type": "Text"}]},
          {"name": "HealthBar", "components": [{"type": "Slider"}]},
          {"name": "HealthText", "components": [{"type": "Text"}]},
          {"name": "Red", "components": [{"type": "Image", "color": [1, 0.3706199, 0.3706199, 0]}]},
          {"name": "Money", "components": [{"type": "Text"}, {"type": "PlayerMoney", "player": "/Player"}]},
          {"name": "Drift", "position": [10, 3], "components": [{"type": "Widget"}, {"type": "UIMove", "speed": 4}]}]}]})");
}

struct PlayerScene {
    explicit PlayerScene(const std::string& component = "",
                         const nlohmann::json& fields = nlohmann::json::object()) {
        nlohmann::json scene = basePlayerScene();
        // update() replaces fields of the same name and adds new ones. The default empty component
        // name matches no type, so the base scene stays as it is.
        for (nlohmann::json& c : scene["objects"][0]["components"])
            if (c["type"] == component) c.update(fields);
        file = dir.write("scene0.json", scene.dump(2));
        SceneLoader loader(gameTypes());
        auto loaded = loader.loadScene(file);
        // The local JSON document hides the member of the same name, hence this->scene. The
        // settings are read here, before loaded is moved from below.
        this->scene = std::make_unique<Scene>(loaded->settings);
        this->scene->addSystem(std::make_unique<Input>());
        // The cast holds because the system just added is a NullAudio. The scene owns it; audio
        // only points to it.
        audio = static_cast<NullAudio*>(&this->scene->addSystem<Audio>(std::make_unique<NullAudio>()));
        SceneLoader::instantiate(*this->scene, std::move(loaded));
    }

    // Looked up afresh each time: a restart replaces every object.
    template <class T> T& at(const std::string& path) const { return componentAt<T>(*scene, path); }
    // Do not keep a returned reference across a frame that may restart the run; call the accessor
    // again.
    Bullet& sheet() const { return at<Bullet>("/Player"); }
    PlayerHealth& health() const { return at<PlayerHealth>("/Player"); }
    Slider& levelBar() const { return at<Slider>("/UI/LevelBar"); }
    Text& levelLabel() const { return at<Text>("/UI/LevelLabel"); }
    Slider& healthBar() const { return at<Slider>("/UI/HealthBar"); }
    Text& healthText() const { return at<Text>("/UI/HealthText"); }
    Image& red() const { return at<Image>("/UI/Red"); }

    void frames(int count, float dt) const {
        for (int i = 0; i < count; ++i)
            scene->frame(dt);
    }

    // Declared first and so destroyed last: the file in it outlasts the scene, which reads it
    // again on a restart.
    TempDir dir;
    std::filesystem::path file;
    std::unique_ptr<Scene> scene;
    NullAudio* audio = nullptr;
};

} // namespace hex::test
