// The player's settings reach a game scene: touch controls move, scale with their parts and fade
// by their layout, a picture over a control goes with it, left-handed mirrors them; the
// interface size scales the screen canvas; cameras and the sound mix take the comfort and volume
// settings; applying is always from the scene's own values, so it never piles up.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "app/SettingsApplier.h"
#include "platform/media/Audio.h"
#include "platform/media/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/TouchStick.h"

namespace hex::test {
namespace {

// Applies Settings to a small interface scene and reads the changed components back. Each test
// loads this JSON into a new scene, fills in a Settings, hands both to the SettingsApplier and
// compares the result with the numbers written here, so changing a position or size here changes
// the expected values below. The applier object is kept for the whole test, because a later
// apply() must still know the values the scene began with. JumpDial is a sibling of JumpButton
// with the same anchor and position, not its child, while Health carries no touchControl mark and
// must stay as it is.
const nlohmann::json kHud = nlohmann::json::parse(R"({
  "objects": [
    { "name": "Camera", "components": [ { "type": "Camera" } ] },
    { "name": "UI", "components": [ { "type": "Canvas", "referenceSize": [1280, 720] } ],
      "children": [
        { "name": "LeftStick", "position": [180, 170],
          "components": [ { "type": "TouchStick", "touchControl": true, "anchor": [0, 0], "size": [260, 260],
                            "stick": "left", "radius": 100 } ] },
        { "name": "JumpButton", "position": [-390, 96],
          "components": [ { "type": "Button", "touchControl": true, "anchor": [1, 0], "size": [120, 120] } ],
          "children": [ { "name": "Icon", "position": [0, 10],
                          "components": [ { "type": "Image", "size": [100, 100], "opacity": 0.8 } ] } ] },
        { "name": "JumpDial", "position": [-390, 96],
          "components": [ { "type": "Image", "touchControl": true, "anchor": [1, 0], "size": [96, 96] } ] },
        { "name": "Health", "position": [24, -20],
          "components": [ { "type": "Image", "anchor": [0, 1], "size": [300, 26] } ] } ] } ] })");

class Applier : public ::testing::Test {
protected:
    void SetUp() override {
        SceneLoader loader(gameTypes());
        scene = startScene(loader.loadSceneValue(kHud, "hud.json", "."), 1);
    }
    GameObject& at(const std::string& path) { return *scene->findPath(path); }
    template <class T> T& part(const std::string& path) { return *at(path).GetComponent<T>(); }
    // The position relative to the parent, as the JSON writes it, and not a place on the screen.
    glm::vec3 local(const std::string& path) { return at(path).transform().localPosition(); }

    std::unique_ptr<Scene> scene;
    SettingsApplier applier;
};

TEST_F(Applier, AControlMovesScalesAndFadesWithItsParts) {
    Settings s;
    // The values are offset, scale and opacity. The offset adds to the scene's position: -390 + 10
    // = -380 and 96 - 6 = 90.
    s.touch.controls["JumpButton"] = {{10.0f, -6.0f}, 1.5f, 0.5f};
    applier.apply(*scene, s);
    EXPECT_EQ(local("/UI/JumpButton"), glm::vec3(-380.0f, 90.0f, 0.0f));
    EXPECT_EQ(part<Button>("/UI/JumpButton").size, glm::vec2(180.0f));
    // The icon has no entry of its own and follows its parent: size 100 × 1.5 = 150, height above
    // the centre 10 × 1.5 = 15, opacity 0.8 × 0.5 = 0.4.
    EXPECT_EQ(part<Image>("/UI/JumpButton/Icon").size, glm::vec2(150.0f));
    EXPECT_EQ(local("/UI/JumpButton/Icon"), glm::vec3(0.0f, 15.0f, 0.0f)) << "its parts' places scale too";
    EXPECT_FLOAT_EQ(part<Image>("/UI/JumpButton/Icon").opacity, 0.4f);
    EXPECT_EQ(local("/UI/JumpDial"), local("/UI/JumpButton")) << "the dial over it goes along";
    // The dial has no entry either, yet takes the button's layout: 96 × 1.5 = 144.
    EXPECT_EQ(part<Image>("/UI/JumpDial").size, glm::vec2(144.0f));
    EXPECT_EQ(local("/UI/LeftStick"), glm::vec3(180.0f, 170.0f, 0.0f)) << "the others stay";
    EXPECT_EQ(local("/UI/Health"), glm::vec3(24.0f, -20.0f, 0.0f)) << "not a touch control";
}

TEST_F(Applier, LeftHandedMirrorsEveryControlAcrossTheScreen) {
    Settings s;
    s.touch.leftHanded = true;
    s.touch.controls["LeftStick"] = {{20.0f, 0.0f}, 1.0f, 1.0f};
    applier.apply(*scene, s);
    const TouchStick& stick = part<TouchStick>("/UI/LeftStick");
    EXPECT_EQ(stick.anchor, glm::vec2(1.0f, 0.0f));
    // The offset is added before mirroring: 180 + 20 = 200, then the sign of x turns. The anchor's
    // x goes from 0 to 1, so the stick sits as far from the right edge as it did from the left; y
    // is untouched.
    EXPECT_EQ(local("/UI/LeftStick"), glm::vec3(-200.0f, 170.0f, 0.0f));
    EXPECT_EQ(part<Button>("/UI/JumpButton").anchor, glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(local("/UI/JumpButton"), glm::vec3(390.0f, 96.0f, 0.0f));
    EXPECT_EQ(local("/UI/JumpDial"), glm::vec3(390.0f, 96.0f, 0.0f));
}

TEST_F(Applier, ApplyingAgainStartsFromTheScenesOwnValues) {
    Settings s;
    s.hudScale = 1.2f;
    s.touch.controls["LeftStick"] = {{0.0f, 0.0f}, 2.0f, 1.0f};
    applier.apply(*scene, s);
    // The second call must change nothing: the radius is 100 × 2 = 200 both times, where scaling
    // the already scaled value would give 400.
    applier.apply(*scene, s);
    EXPECT_EQ(part<TouchStick>("/UI/LeftStick").radius, 200.0f);
    EXPECT_EQ(part<Canvas>("/UI").hudScale, 1.2f);
    EXPECT_FLOAT_EQ(part<Canvas>("/UI").scale(), 1.2f) << "a fifth larger on screen";
    EXPECT_EQ(part<Canvas>("/UI").referenceSize, glm::vec2(1280.0f, 720.0f))
        << "the layout as the scene gave it";
    // Default settings bring back the scene's own radius and size, which works only if the applier
    // kept them apart from the values it wrote.
    applier.apply(*scene, Settings{});
    EXPECT_EQ(part<TouchStick>("/UI/LeftStick").radius, 100.0f);
    EXPECT_EQ(part<TouchStick>("/UI/LeftStick").size, glm::vec2(260.0f));
    EXPECT_EQ(part<Canvas>("/UI").hudScale, 1.0f);
}

TEST_F(Applier, CamerasAndTheSoundMixTakeTheirSettings) {
    Settings s;
    s.shakeScale = 0.0f;
    s.flashScale = 0.25f;
    s.musicVolume = 0.3f;
    s.effectsVolume = 0.5f;
    applier.apply(*scene, s);
    EXPECT_EQ(part<Camera>("/Camera").shakeScale, 0.0f);
    EXPECT_EQ(part<Camera>("/Camera").flashScale, 0.25f);
    Audio& audio = *scene->system<Audio>();
    EXPECT_EQ(audio.musicVolume(), 0.3f);
    audio.play("shot", 0.8f);
    // 0.8 × 0.5 = 0.4, so the clip follows the effects volume; the music volume of 0.3 would give
    // 0.24. The unchecked cast relies on this scene running with NullAudio, which remembers the
    // last volume it was asked to play.
    EXPECT_FLOAT_EQ(static_cast<NullAudio&>(audio).lastVolume(), 0.4f)
        << "a clip is heard at its share of the mix";
}

TEST_F(Applier, TheEditorSeesEachControlWhereItIsDrawn) {
    applier.apply(*scene, Settings{});
    const auto places = applier.controlPlaces();
    ASSERT_EQ(places.size(), 2u) << "the stick and the button; the dial is part of the button";
    EXPECT_EQ(places[0].name, "LeftStick");
    // The stick is anchored at the bottom left with y upward, while screen y runs down from the
    // top: on a screen 720 high, 170 up is 550 down. One HUD unit is one pixel here because the
    // canvas is drawn at scale 1.
    EXPECT_EQ(places[0].screen.center(), glm::vec2(180.0f, 720.0f - 170.0f));
    EXPECT_EQ(places[0].unitPixels, 1.0f);
}

} // namespace
} // namespace hex::test
