#pragma once
// An upgrade card: a title, a description, an icon and what taking it adds to the stat sheet.
// Plain data, authored in the scene as an entry of an upgrade pickup's card list:
//
//     { "name": "二段跳", "whats_this": "空中多跳一次", "icon": "cards/jump", "jump_air_lv": 1 }
//
// Fields left out add nothing. A card is applied by adding each of its values to the stat-sheet
// field of the same name; its `playerHealthMax_lv` goes to the sheet's percent bonus on maximum
// health, which the next level-up turns into health (the sheet reads it there).
#include <array>
#include <string>

#include "platform/serial/Codecs.h"
#include "progression/Bullet.h"

namespace hex {

struct Buff {
    std::string name;       // title shown on the pickup
    std::string whats_this; // description shown on the pickup
    std::string icon;       // sprite ("sheet/frame") shown on the pickup
    float attack_bullet_cer = 0.0f;
    int bullet_boom_lv = 0;
    int bullet_light_lv = 0;
    int bullet_fire_lv = 0;
    int bullet_venom_lv = 0;
    int bullet_penetrate_lv = 0;
    int bullet_range_lv = 0;
    int bullet_attack_lv = 0;
    int bullet_rocket_lv = 0;
    int bullet_deadBullet_lv = 0;
    int bullet_deadBoom_lv = 0;
    int bullet_critical_lv = 0;
    int bullet_criticalDamageAdd_lv = 0;
    int bullet_knockbackEffect_lv = 0;
    int witch_exp_get_lv = 0;
    int boom_attack_lv = 0;
    int witch_healthMax_add_lv = 0;
    int witch_speed_add_lv = 0;
    int boom_cd_add_lv = 0;
    int boom_range_add_lv = 0;
    int jump_air_lv = 0;
    int hit_attack_lv = 0;
    int bullet_chuantou_lv = 0;
    int bullet_left_lv = 0;
    int bullet_right_lv = 0;
    int heal_lv = 0;
    int qiangdoushu_lv = 0;
    int auto_boom = 0;
    int fire_ball_lv = 0;
    int lightning_lv = 0;
    int ice_ball_lv = 0;
    int playerHealthMax_lv = 0;
};

// One whole-number value of a card and the stat-sheet field it adds to, under one name.
struct BuffCounter {
    const char* name;
    int Buff::*card;
    int Bullet::*sheet;
};
extern const std::array<BuffCounter, 31> kBuffCounters;

// Adds the card to the sheet: attack_bullet_cer, then every counter in the table's order.
void applyBuff(const Buff& card, Bullet& sheet);

// A card reads from an object of its fields. Refused, naming the card and its field: an unknown
// field, a value of the wrong type, a card without a title, and a card that raises one side-shot
// counter more than the other (every shot would leave 30 degrees off the aim per level).
template <> struct FieldCodec<Buff> {
    static constexpr const char* kind = "upgrade card";
    static void read(const nlohmann::json& v, Buff& out, FieldContext& ctx);
    static nlohmann::json write(const Buff& card);
};

} // namespace hex
