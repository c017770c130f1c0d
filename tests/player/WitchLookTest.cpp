// The witch's picture follows her movement: the shipped player template (its Sprite with the
// Animator "witch" and WitchLook) on a floor whose top is y = 0, with the build's sprite manifest,
// driven through Input one physics step a frame. Flags come from PlayerCtrl; the state from the
// witch sheet's controller, which ranks Jump over Run.
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "platform/input/Input.h"
#include "platform/media/Animator.h"
#include "player/PlayerCtrl.h"
#include "tests/support/TempDir.h"

namespace hex::test {
namespace {

using nlohmann::json;

constexpr float kStep = 0.02f;
constexpr float kStandY = 0.7f; // centre of the witch's 1.4 tall body standing on y = 0

const std::string kTemplates = std::string(HEXGUN_SOURCE_DIR) + "/scene/templates/";

class WitchLookScene {
public:
    // The witch is made from `playerTemplate`; she stands on the floor unless `startY` puts her
    // higher.
    explicit WitchLookScene(const std::string& playerTemplate = kTemplates + "player.json",
                            float startY = kStandY) {
        dir_.write("empty.json", R"({"name": "Empty"})");
        json file = json::parse(R"({
          "settings": {"physicsStep": 0.02, "gravity": [0, 0],
                       "layers": ["Default", "Floor", "BulletFloor", "Player", "PlayerBullet", "Bomb"],
                       "ignore": [["Player", "PlayerBullet"], ["Player", "Bomb"]],
                       "tags": ["Player", "Enemy", "Floor", "PlayerBullet"]},
          "objects": [
            {"name": "Floor", "tag": "Floor", "layer": "Floor", "position": [0, -0.5],
             "components": [{"type": "BoxCollider2D", "size": [200, 1]}]},
            {"name": "PoolPlayerBullet",
             "components": [{"type": "ObjPoolNew", "objectToPool": "empty.json", "startAmount": 0}]},
            {"name": "MtkPool",
             "components": [{"type": "ObjPoolNew", "objectToPool": "empty.json", "startAmount": 0}]},
            {"name": "PoolStompFX",
             "components": [{"type": "ObjPoolNew", "objectToPool": "empty.json", "startAmount": 0}]},
            {"name": "UI", "components": [{"type": "Canvas"}], "children": [
              {"name": "LevelBar", "components": [{"type": "Slider"}]},
              {"name": "LevelLabel", "components": [{"type": "Text"}]},
              {"name": "HealthBar", "components": [{"type": "Slider"}]},
              {"name": "HealthText", "components": [{"type": "Text"}]},
              {"name": "RedOverlay", "components": [{"type": "Image"}]},
              {"name": "BombIndicator", "components": [{"type": "Image"}]},
              {"name": "ReloadBar", "active": false, "components": [{"type": "Slider"}]}]}]})");
        file["objects"].push_back({{"template", playerTemplate}, {"position", {0.0f, startY}}});
        SceneLoader loader(gameTypes());
        scene_ = startScene(loader.loadSceneValue(file, "witch_look.json", dir_.path()), 3);
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i)
            scene_->frame(kStep);
    }
    Input& input() { return *scene_->system<Input>(); }
    void stick(float x) { input().setStick(Stick::Left, {x, 0.0f}); }
    void jump() {
        input().pressKey(Key::Space);
        frames(1);
        input().releaseKey(Key::Space);
    }

    GameObject& object(const std::string& path) const {
        GameObject* o = scene_->findPath(path);
        if (!o) throw std::logic_error("no object " + path);
        return *o;
    }
    const PlayerCtrl& ctrl() const { return *object("/Player").GetComponent<PlayerCtrl>(); }
    const Animator& animator() const { return *object("/Player/Sprite").GetComponent<Animator>(); }

private:
    TempDir dir_;
    std::unique_ptr<Scene> scene_;
};

struct LookCase {
    const char* name;
    float startY;
    std::function<void(WitchLookScene&)> drive; // after ten frames of settling
    bool run;
    bool jump;
    const char* state;
};

TEST(WitchLook, FlagsFollowTheControllerAndPickTheState) {
    const LookCase cases[] = {
        {"standing still", kStandY, [](WitchLookScene&) {}, false, false, "Idle"},
        {"running right", kStandY,
         [](WitchLookScene& w) {
             w.stick(1.0f);
             w.frames(20);
         },
         true, false, "Run"},
        {"running left", kStandY,
         [](WitchLookScene& w) {
             w.stick(-1.0f);
             w.frames(20);
         },
         true, false, "Run"},
        // The stick is read in the frame's Update, the first step taken at the next physics step.
        {"the first speed step runs", kStandY,
         [](WitchLookScene& w) {
             w.stick(1.0f);
             w.frames(2);
             ASSERT_EQ(w.ctrl().speedX, 1.0f);
         },
         true, false, "Run"},
        {"slowed to a stop", kStandY,
         [](WitchLookScene& w) {
             w.stick(1.0f);
             w.frames(20);
             w.stick(0.0f);
             w.frames(15);
             ASSERT_EQ(w.ctrl().speedX, 0.0f);
         },
         false, false, "Idle"},
        {"jumping from a stand", kStandY,
         [](WitchLookScene& w) {
             w.jump();
             w.frames(3);
         },
         false, true, "Jump"},
        // The floor latch holds for eight physics steps after the take-off: she still counts as
        // running, and the picture shows the jump all the same.
        {"jumping while running", kStandY,
         [](WitchLookScene& w) {
             w.stick(1.0f);
             w.frames(20);
             w.jump();
             w.frames(2);
             ASSERT_TRUE(w.ctrl().onfloor);
         },
         true, true, "Jump"},
        {"landed from a running jump", kStandY,
         [](WitchLookScene& w) {
             w.stick(1.0f);
             w.frames(20);
             w.jump();
             w.frames(80);
             ASSERT_TRUE(w.ctrl().onfloorNow);
         },
         true, false, "Run"},
        {"falling", 6.0f, [](WitchLookScene&) {}, false, true, "Jump"},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.name);
        WitchLookScene witch(kTemplates + "player.json", c.startY);
        witch.frames(10);
        c.drive(witch);
        EXPECT_EQ(witch.animator().GetBool("Run"), c.run);
        EXPECT_EQ(witch.animator().GetBool("Jump"), c.jump);
        EXPECT_EQ(witch.animator().currentState(), c.state);
    }
}

// The sprite's pivot is under her feet, so the picture stands where her collider does.
TEST(WitchLook, TheTemplateDrawsHerFeetOnTheFloor) {
    WitchLookScene witch;
    witch.frames(20);
    ASSERT_TRUE(witch.ctrl().onfloorNow);
    EXPECT_NEAR(witch.object("/Player/Sprite").transform().position().y, 0.0f, 0.02f);
}

// A copy of the player template with the Sprite's components replaced, or the Sprite moved away
// from the witch.
std::string brokenTemplate(TempDir& dir, const std::function<void(json& player)>& edit) {
    json player = json::parse(std::ifstream(kTemplates + "player.json"));
    edit(player);
    return dir.write("player.json", player.dump()).string();
}

TEST(WitchLook, NeedsItsPartsAndSaysWhichIsMissing) {
    struct Broken {
        const char* name;
        std::function<void(json&)> edit;
        const char* message;
    };
    const Broken cases[] = {
        {"no Animator beside it",
         [](json& player) {
             for (json& child : player["children"])
                 if (child["name"] == "Sprite")
                     child["components"] =
                         json::parse(R"([{"type": "SpriteRenderer"}, {"type": "WitchLook"}])");
         },
         "/Player/Sprite: WitchLook needs an Animator on the same object"},
        {"no PlayerCtrl on the parent",
         [](json& player) {
             for (json& child : player["children"])
                 if (child["name"] == "Sprite")
                     child["children"] = json::parse(R"([{"name": "Inner",
                         "components": [{"type": "Animator"}, {"type": "WitchLook"}]}])");
         },
         "/Player/Sprite/Inner: WitchLook needs a PlayerCtrl on its parent object"},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string file = brokenTemplate(dir, c.edit);
        try {
            WitchLookScene witch(file);
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.message));
        }
    }
}

} // namespace
} // namespace hex::test
