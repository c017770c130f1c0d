#pragma once
// A small scene around the witch for the player and enemy tests: the "Player" object with its
// controller, stat sheet, health, gun pivot and fire point, foot and head sensors; the pools
// they spawn from; the widgets they write; a floor whose top is y = 0; and what enemies find by
// name: the difficulty clock "TimeLevel", the death effects' pool and a pool per enemy kind and
// enemy bullet (a test leaves any of them out by name).
//
// A test changes the json parts it cares about, calls build(), then drives frames and input.
// The defaults keep the witch still unless a test gives her speed factors, and switch off the
// engine gravity, so every motion in a test comes from the controller's own speed model.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "enemies/Enemy.h"
#include "foundation/ObjPoolNew.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "player/Gun.h"
#include "player/PlayerCtrl.h"
#include "progression/Bullet.h"
#include "runflow/TimeLevelCtrl.h"
#include "tests/physics/TiledLevel.h"
#include "tests/support/TempDir.h"

namespace hex::test {

using nlohmann::json;

struct WitchRig {
    static constexpr float kStep = 0.02f;
    static constexpr float kStandY = 0.7f; // centre of the 1.4 tall body standing on y = 0

    // PlayerCtrl, Gun, Bullet (stat sheet) and FootSkill field values; merged over the rig's own.
    json ctrlFields = json::object();
    json gunFields = json::object();
    json sheetFields = json::object();
    json footFields = json::object();
    glm::vec2 start{0.0f, kStandY};
    // The floor: a box whose top is y = 0, from x = left to x = right. null: no floor.
    json floor = json{{"left", -50.0f}, {"right", 50.0f}};
    // More root objects (enemies, ceilings), as scene-file objects; one named like an object of
    // the rig's own takes its place.
    json extraObjects = json::array();
    int bulletCopies = 8;
    // Layers after the rig's own (numbered on from "Bomb" = 5), layer pairs that never meet, and
    // tags, for scenes with more kinds of things in them.
    json moreLayers = json::array();
    json moreIgnore = json::array();
    json moreTags = json::array();
    // The bullet pool's template (a still bullet without a collider unless a test gives one).
    std::string shotTemplate = R"({"name": "Shot", "tag": "PlayerBullet", "components": [
        {"type": "PlayerBullet", "moveSpeed": 0, "line": "."}, {"type": "LineRenderer", "points": [[0, 0, 0], [0, 0, 0]]}]})";
    std::uint32_t seed = 7; // of the scene's random source
    // Named root objects not to build (to see what an enemy does without them).
    std::set<std::string> leaveOut;

    TempDir dir;
    std::unique_ptr<Scene> scene;

    Scene& build() {
        dir.write("shot.json", shotTemplate);
        dir.write("spark.json", R"({"name": "Spark", "active": false})");
        dir.write("sound.json", R"({"name": "Sound", "active": false})");
        dir.write("bomb.json", R"({"name": "Bomb", "layer": "Bomb", "components": [
            {"type": "Rigidbody2D", "bodyType": "dynamic", "gravityScale": 0, "mass": 2},
            {"type": "CircleCollider2D", "radius": 0.2}]})");
        dir.write("puff.json", R"({"name": "Puff"})");
        dir.write("dead.json", R"({"name": "Dead"})");
        const json crate = json::parse(R"({"name": "Crate", "tag": "Enemy", "layer": "Enemy", "components": [
            {"type": "Rigidbody2D", "bodyType": "kinematic"}, {"type": "BoxCollider2D", "size": [0.6, 0.6]},
            {"type": "Enemy", "baseHealth": 1000, "money": 3, "kind": 1, "pic": "Pic"}],
            "children": [{"name": "Pic", "components": [{"type": "SpriteRenderer"}, {"type": "Animator"}]}]})");
        dir.write("crate.json", crate.dump());
        // Each kind's pool holds that kind: the loader refuses a pool whose enemies would go back
        // to another pool at death.
        for (int kind = 0; kind < 12; ++kind) {
            json ofKind = crate;
            ofKind["components"][2]["kind"] = kind;
            dir.write("crate" + std::to_string(kind) + ".json", ofKind.dump());
        }
        dir.write("enemy_shot.json", R"({"name": "EnemyShot"})");

        json ctrl = {{"type", "PlayerCtrl"}, {"playerSprite", "Sprite"},
                     {"gun", "GunPivot"},    {"gunPoint", "GunPivot/GunPoint"},
                     {"speedMax", 10},       {"speedYMax", -30},
                     {"JumpTimerMax", 2}};
        ctrl.merge_patch(ctrlFields);
        json gun = {{"type", "Gun"},
                    {"cd", 0},
                    {"bulletPool", "/PoolShot"},
                    {"firePoint", "."},
                    {"ctrl", "../.."},
                    {"bulletTimerMax", 10},
                    {"boomPool", "/PoolBoom"},
                    {"power", 6},
                    {"boomCD", 4},
                    {"image", "/UI/BombIndicator"},
                    {"rebulletUI", "/UI/ReloadBar"},
                    {"bullet2", "../.."}};
        gun.merge_patch(gunFields);
        json sheet = {{"type", "Bullet"}, {"slider", "/UI/LevelBar"},   {"text", "/UI/LevelLabel"},
                      {"healCCC", "."},   {"playerHealthMaxBase", 100}, {"playerHealthMax", 100}};
        sheet.merge_patch(sheetFields);
        json foot = {{"type", "FootSkill"},
                     {"gun", "../GunPivot/GunPoint"},
                     {"damage", 100},
                     {"pool", "/PoolPuff"},
                     {"point", "../StompPoint"}};
        foot.merge_patch(footFields);

        json objects = json::array();
        if (!floor.is_null()) {
            const float left = floor["left"], right = floor["right"];
            objects.push_back({{"name", "Floor"},
                               {"tag", "Floor"},
                               {"layer", "Floor"},
                               {"position", {(left + right) / 2, -0.5f}},
                               {"components", {{{"type", "BoxCollider2D"}, {"size", {right - left, 1}}}}}});
        }
        const auto pool = [](const char* name, const char* file, int count) {
            return json{
                {"name", name},
                {"components", {{{"type", "ObjPoolNew"}, {"objectToPool", file}, {"startAmount", count}}}}};
        };
        objects.push_back(pool("PoolShot", "shot.json", bulletCopies));
        objects.push_back(pool("PoolBoom", "bomb.json", 2));
        objects.push_back(pool("PoolPuff", "puff.json", 2));
        objects.push_back(pool("PoolEnemyDead", "dead.json", 2));
        objects.push_back(pool("PoolBulletVFX", "spark.json", 2));
        objects.push_back(pool("PoolSFX", "sound.json", 2));
        for (int kind = 1; kind <= 12; ++kind) {
            const std::string name = (kind < 10 ? "Enemy0" : "Enemy") + std::to_string(kind) + "Pool";
            const std::string ofKind = "crate" + std::to_string(kind - 1) + ".json";
            objects.push_back(pool(name.c_str(), ofKind.c_str(), 0));
        }
        objects.push_back(pool("Enemy03BulletPool", "enemy_shot.json", 0));
        objects.push_back(pool("Enemy08bulletPool", "enemy_shot.json", 0));
        objects.push_back(
            json::parse(R"({"name": "TimeLevel", "components": [{"type": "TimeLevelCtrl", "cd": 1000}]})"));
        objects.push_back(json::parse(R"({"name": "Player", "tag": "Player", "layer": "Player",
          "components": [
            {"type": "Rigidbody2D", "bodyType": "dynamic", "gravityScale": 0, "freezeRotation": true},
            {"type": "BoxCollider2D", "size": [0.8, 1.4], "friction": 0},
            {"type": "PlayerHealth", "health": 100, "healthMax": 100, "cd": 1, "ss": "/UI/HealthBar", "num": "/UI/HealthText", "red": "/UI/Red"},
            {"type": "AudioSource", "clip": "hurt"}],
          "children": [
            {"name": "Sprite"},
            {"name": "GunPivot", "children": [{"name": "GunPoint", "position": [0, 0.9], "rotation": 90,
                                               "components": [{"type": "AudioSource", "clip": "reload"}]}]},
            {"name": "Foot", "components": [{"type": "BoxCollider2D", "size": [0.7, 0.3], "offset": [0, -0.65], "isTrigger": true}]},
            {"name": "Head", "components": [{"type": "BoxCollider2D", "size": [0.6, 0.2], "offset": [0, 0.72], "isTrigger": true},
                                            {"type": "Head"}]},
            {"name": "StompPoint", "position": [0, -0.7]}]})"));
        json& player = objects.back();
        player["position"] = {start.x, start.y};
        player["components"].insert(player["components"].begin() + 2, ctrl);
        player["components"].insert(player["components"].begin() + 3, sheet);
        player["children"][1]["children"][0]["components"].insert(
            player["children"][1]["children"][0]["components"].begin(), gun);
        player["children"][2]["components"].push_back(foot);
        // A test's own object replaces the rig's of the same name (its own pools, say).
        std::set<std::string> replaced = leaveOut;
        for (const json& o : extraObjects)
            replaced.insert(o.value("name", ""));
        json built = json::array();
        for (const json& o : objects)
            if (!replaced.count(o.value("name", ""))) built.push_back(o);
        for (const json& o : extraObjects)
            built.push_back(o);
        built.push_back(json::parse(R"({"name": "UI", "components": [{"type": "Canvas"}], "children": [
            {"name": "LevelBar", "components": [{"type": "Slider"}]},
            {"name": "LevelLabel", "components": [{"type": "Text"}]},
            {"name": "HealthBar", "components": [{"type": "Slider"}]},
            {"name": "HealthText", "components": [{"type": "Text"}]},
            {"name": "Red", "components": [{"type": "Image"}]},
            {"name": "BombIndicator", "components": [{"type": "Image", "fillDirection": "radial"}]},
            {"name": "ReloadBar", "active": false, "components": [{"type": "Slider", "minValue": 0, "maxValue": 1}]}]})"));

        json file = {
            {"settings",
             {{"physicsStep", kStep},
              {"gravity", {0, 0}},
              {"layers", {"Default", "Floor", "BulletFloor", "Player", "Enemy", "Bomb"}},
              {"ignore", json::array({json::array({"Player", "Enemy"}), json::array({"Player", "Bomb"})})},
              {"tags", {"Player", "Enemy", "Floor", "PlayerBullet", "Boss"}}}},
            {"objects", built}};
        json& settings = file["settings"];
        for (const json& layer : moreLayers)
            settings["layers"].push_back(layer);
        for (const json& pair : moreIgnore)
            settings["ignore"].push_back(pair);
        for (const json& tag : moreTags)
            settings["tags"].push_back(tag);
        SceneLoader loader(gameTypes());
        scene = startScene(loader.loadSceneValue(file, "witch.json", dir.path()), seed);
        return *scene;
    }

    // Frames of one physics step each.
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            scene->frame(kStep);
    }
    // A tile level in place of the floor: rows drawn as in tests/physics/TiledLevel.h, its
    // bottom-left corner at the world origin, solid on "Floor".
    void tileLevel(const std::vector<std::string>& rows) {
        std::filesystem::create_directories(dir.path());
        std::ofstream(dir.path() / "level.tmj", std::ios::binary) << tiledLevel(rows).dump();
        floor = nullptr;
        extraObjects.push_back(
            json::parse(R"({"name": "Level", "tag": "Floor", "layer": "Floor", "components": [
            {"type": "Tilemap", "map": "level.tmj", "layer": "Ground"}, {"type": "TilemapCollider2D"}]})"));
    }

    // Frames of 1/64 s, whose sums the float clocks of behaviours hold exactly.
    void frames64(int count) {
        for (int i = 0; i < count; ++i)
            scene->frame(1.0f / 64.0f);
    }

    Input& input() { return *scene->system<Input>(); }
    GameObject& object(const std::string& path) {
        GameObject* o = scene->findPath(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    PlayerCtrl& ctrl() { return *object("/Player").GetComponent<PlayerCtrl>(); }
    Bullet& sheet() { return *object("/Player").GetComponent<Bullet>(); }
    Gun& gun() { return *object("/Player/GunPivot/GunPoint").GetComponent<Gun>(); }
    Slider& reloadBar() { return *object("/UI/ReloadBar").GetComponent<Slider>(); }
    Image& indicator() { return *object("/UI/BombIndicator").GetComponent<Image>(); }
    GameObject& player() { return object("/Player"); }

    // Copies of a pool's template that are out of the pool right now.
    int activeCopies(const std::string& poolPath) {
        int n = 0;
        for (Transform* child : object(poolPath).transform().children())
            n += child->gameObject().activeSelf() ? 1 : 0;
        return n;
    }
    // How many copies a pool has made so far.
    int copies(const std::string& poolPath) {
        return static_cast<int>(object(poolPath).transform().children().size());
    }
};

// A crate tagged "Enemy" with an Enemy behaviour of kind 1 (standing still: speed 0) and a
// picture child "Pic", as a scene object at `at`.
inline json crateAt(const std::string& name, glm::vec2 at, float health = 1000.0f,
                    const std::string& tag = "Enemy") {
    return {{"name", name},
            {"tag", tag},
            {"layer", "Enemy"},
            {"position", {at.x, at.y}},
            {"components",
             {{{"type", "Rigidbody2D"}, {"bodyType", "kinematic"}},
              {{"type", "BoxCollider2D"}, {"size", {0.6, 0.6}}},
              {{"type", "Enemy"}, {"baseHealth", health}, {"money", 3}, {"kind", 1}, {"pic", "Pic"}}}},
            {"children",
             json::array({json::parse(
                 R"({"name": "Pic", "components": [{"type": "SpriteRenderer"}, {"type": "Animator"}]})")})}};
}

// The Enemy on the object at `path`, and where that object stands.
inline Enemy& enemyOf(WitchRig& rig, const std::string& path = "/Enemy") {
    return *rig.object(path).GetComponent<Enemy>();
}
inline glm::vec3 where(WitchRig& rig, const std::string& path = "/Enemy") {
    return rig.object(path).transform().position();
}

// An enemy of `kind` at `at` with the parts its kind needs: a body (dynamic for the jumper and
// the agent kinds, which fly without gravity; kinematic otherwise), a 0.6 box, the picture child
// "Pic" (SpriteRenderer and Animator), a NavAgent for kinds 5, 7, 9 and 11, and the hidden
// "Lightning" and "Hit" children of kind 0. `fields` are merged over the Enemy's own.
inline json enemyAt(int kind, glm::vec2 at, const json& fields = json::object()) {
    const bool agent = kind == 5 || kind == 7 || kind == 9 || kind == 11;
    const bool dynamic = agent || kind == 4;
    json enemy = {{"type", "Enemy"}, {"baseHealth", 100}, {"money", 3}, {"kind", kind}, {"pic", "Pic"}};
    if (kind == 0) {
        enemy["lightning"] = "Lightning";
        enemy["hit"] = "Hit";
    }
    enemy.merge_patch(fields);
    json body = {
        {"type", "Rigidbody2D"}, {"bodyType", dynamic ? "dynamic" : "kinematic"}, {"freezeRotation", true}};
    if (agent) body["gravityScale"] = 0;
    json components = json::array({body, {{"type", "BoxCollider2D"}, {"size", {0.6, 0.6}}}, enemy});
    if (agent) components.push_back({{"type", "NavAgent"}, {"speed", 4}, {"acceleration", 10}});
    json children = json::array({json::parse(
        R"({"name": "Pic", "components": [{"type": "SpriteRenderer"}, {"type": "Animator"}]})")});
    if (kind == 0) {
        children.push_back(json{{"name", "Lightning"}, {"active", false}});
        children.push_back(json{{"name", "Hit"}, {"active", false}});
    }
    return {{"name", "Enemy"},          {"tag", "Enemy"},           {"layer", "Enemy"},
            {"position", {at.x, at.y}}, {"components", components}, {"children", children}};
}

} // namespace hex::test
