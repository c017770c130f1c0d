#pragma once
// Scene objects of the pickup and box tests, for the witch's rig (tests/player/WitchRig.h): an
// upgrade pickup with its panel (title, description, take button) on a canvas of its own, and
// a treasure box with its lid, price sign, buy panel, warning and curse centre. Both stand far
// above the witch (she stands at (0, 0.7)) until a test brings them over her.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "tests/player/WitchRig.h"

namespace hex::test {

using nlohmann::json;

constexpr glm::vec2 kAway{0.0f, 20.0f};

// A card that raises one counter by `by`.
inline json card(const std::string& name, const std::string& counter, int by) {
    return {{"name", name},
            {"whats_this", name + " +" + std::to_string(by)},
            {"icon", "cards/" + name},
            {counter, by}};
}

// `cards`: a list of cards, or one card alone.
inline json pickupObject(const std::string& name, const json& cards, const json& fields = json::object()) {
    json pickup = {{"type", "BuffObj"},    {"mList", cards.is_array() ? cards : json::array({cards})},
                   {"alive", true},        {"sprite_m", "Icon"},
                   {"canvas", "Panel"},    {"str1", "Panel/Title"},
                   {"str2", "Panel/Desc"}, {"butt", "Panel/Take"}};
    pickup.merge_patch(fields);
    return {{"name", name},
            {"position", {kAway.x, kAway.y}},
            {"components", {{{"type", "BoxCollider2D"}, {"size", {2, 2}}, {"isTrigger", true}}, pickup}},
            {"children",
             {{{"name", "Icon"}, {"components", {{{"type", "SpriteRenderer"}}}}},
              {{"name", "Panel"},
               {"active", false},
               {"components", {{{"type", "Canvas"}}}},
               {"children",
                {{{"name", "Title"}, {"components", {{{"type", "Text"}}}}},
                 {{"name", "Desc"}, {"components", {{{"type", "Text"}}}}},
                 {{"name", "Take"},
                  {"components",
                   {{{"type", "Button"}, {"onClick", {{"object", "/" + name}, {"call", "Jiaohu"}}}}}}}}}}}}};
}

inline json boxObject(const std::string& name, const json& fields = json::object()) {
    json box = {{"type", "ObjBox"},
                {"alive", true},
                {"objbuff", "item1.json"},
                {"objbuff2", "item2.json"},
                {"objbuff3", "item3.json"},
                {"objbuff4", "item4.json"},
                {"price", 50},
                {"kind", 1},
                {"canvas", "Sign"},
                {"butt", "BuyPanel"},
                {"wenzi", "Warning"},
                {"zuzhou", "CurseCentre"},
                {"zuzhouPool", "/CursePool"},
                {"zuzhouboci", 2},
                {"priceText", "BuyPanel/Price"}};
    box.merge_patch(fields);
    return {{"name", name},
            {"position", {kAway.x, kAway.y}},
            {"components", {{{"type", "BoxCollider2D"}, {"size", {2, 2}}, {"isTrigger", true}}, box}},
            {"children",
             {{{"name", "Lid"}, {"components", {{{"type", "SpriteRenderer"}}, {{"type", "Animator"}}}}},
              {{"name", "Sign"}},
              {{"name", "BuyPanel"},
               {"active", false},
               {"components", {{{"type", "Canvas"}}}},
               {"children",
                {{{"name", "Price"}, {"components", {{{"type", "Text"}}}}},
                 {{"name", "Buy"},
                  {"components",
                   {{{"type", "Button"}, {"onClick", {{"object", "/" + name}, {"call", "Huoqu"}}}}}}}}}},
              {{"name", "Warning"}, {"active", false}},
              {{"name", "CurseCentre"}, {"position", {0, 4}}}}}};
}

// Item templates item1.json .. item4.json (named Item1 .. Item4) and a curse pool "CursePool" of
// plain objects, for box scenes.
inline void writeBoxFiles(WitchRig& rig) {
    for (int kind = 1; kind <= 4; ++kind)
        rig.dir.write("item" + std::to_string(kind) + ".json",
                      json{{"name", "Item" + std::to_string(kind)}}.dump());
    rig.dir.write("cursed.json", R"({"name": "Cursed"})");
}

inline json cursePool(int copies = 0) {
    return {
        {"name", "CursePool"},
        {"components", {{{"type", "ObjPoolNew"}, {"objectToPool", "cursed.json"}, {"startAmount", copies}}}}};
}

// Brings an object over the witch (or away again) and lets the trigger contacts happen.
inline void moveOver(WitchRig& rig, const std::string& path, bool over) {
    rig.object(path).transform().setPosition(over ? glm::vec3(0.0f, 0.7f, 0.0f) : glm::vec3(kAway, 0.0f));
    rig.frames(2);
}

} // namespace hex::test
