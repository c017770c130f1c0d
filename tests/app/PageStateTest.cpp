// What the browser page reads of the running game: the loop's counters, the witch's place and
// every touch control's rect on the screen, as JSON through the exported hexgun_state().
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "app/PageState.h"
#include "app/ScreensSetup.h"
#include "platform/core/GameObject.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Canvas.h"

namespace hex::test {
namespace {

// A canvas at its reference size (1 unit = 1 pixel) with a touch button in the bottom-right
// corner and a button that is not a touch control.
const nlohmann::json kScene = nlohmann::json::parse(R"({
  "settings": { "physicsStep": 0.02 },
  "objects": [
    { "name": "Player", "position": [4, 8.75] },
    { "name": "UI", "components": [ { "type": "Canvas", "referenceSize": [1280, 720] } ],
      "children": [
        { "name": "JumpButton", "position": [-100, 50],
          "components": [ { "type": "Button", "touchControl": true, "anchor": [1, 0], "size": [120, 80] } ] },
        { "name": "RestartButton", "components": [ { "type": "Button", "size": [64, 64] } ] } ] }
  ] })");

class PageStateOf : public ::testing::Test {
protected:
    void SetUp() override {
        SceneLoader loader(gameTypes());
        scene = startScene(loader.loadSceneValue(kScene, "page-state scene", "."), 1);
        scene->find("UI")->GetComponent<Canvas>()->screenSize = {1280.0f, 720.0f};
    }
    std::unique_ptr<Scene> scene;
};

TEST_F(PageStateOf, ReportsTheLoopTheWitchAndTheTouchControls) {
    const nlohmann::json state = pageState(*scene, {42, true, {1280.0f, 720.0f}});
    EXPECT_EQ(state["frames"], 42);
    EXPECT_EQ(state["paused"], true);
    EXPECT_EQ(state["screen"], nlohmann::json::parse("[1280, 720]"));
    EXPECT_EQ(state["witch"], nlohmann::json::parse("[4, 8.75]"));
    // Pivot at the centre, 100 left of and 50 above the bottom-right corner; y runs down.
    EXPECT_EQ(state["controls"]["JumpButton"], nlohmann::json::parse("[1120, 630, 120, 80]"));
    EXPECT_FALSE(state["controls"].contains("RestartButton")) << "not a touch control";
}

TEST_F(PageStateOf, ReportsTheButtonsOfTheScreensInPlayOnly) {
    auto screens = startScreens(bundledScreens(), Settings{});
    screens->find("Screens")->GetComponent<Canvas>()->screenSize = {1280.0f, 720.0f};
    const nlohmann::json buttons = pageState(*scene, {}, screens.get())["buttons"];
    EXPECT_TRUE(buttons.contains("PauseButton"));
    EXPECT_FALSE(buttons.contains("ResumeButton")) << "the pause menu is not shown while playing";
    EXPECT_TRUE(pageState(*scene, {})["buttons"].empty()) << "no screens, no buttons";
}

TEST_F(PageStateOf, HasNoWitchOnceSheIsGone) {
    scene->find("Player")->SetActive(false);
    EXPECT_TRUE(pageState(*scene, {}).at("witch").is_null());
}

TEST_F(PageStateOf, TheExportedQueryAnswersWhatWasPublishedAndNullOtherwise) {
    publishPageState([this] { return pageState(*scene, {7, false, {1.0f, 1.0f}}); });
    EXPECT_EQ(nlohmann::json::parse(hexgun_state())["frames"], 7);
    publishPageState({});
    EXPECT_STREQ(hexgun_state(), "null");
}

} // namespace
} // namespace hex::test
