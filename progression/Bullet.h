#pragma once
// The character's stat sheet (on the object named "Player"): money, experience and level, the
// attack all damage derives from, the maximum health, and one counter per kind of upgrade.
// Other behaviours read the fields directly; killed enemies add money and experience, upgrade
// pickups add to the counters and `attack_bullet_cer`, treasure boxes spend money. Only the
// sheet itself writes the level, attack and maximum-health fields.
//
// Before the first frame the sheet takes its level-1 values; every frame it gains at most one
// level when `exp` reaches `expMax`, then shows `exp` on the level bar and the level on the label.
//
// `coinSound` (an AudioSource whose clip names the sound; unset: silent) is the jingle of money
// coming in: whoever pays a reward into the sheet plays it.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

namespace hex {

class AudioSource;
class PlayerHealth;
class Slider;
class Text;

class Bullet : public Behaviour {
public:
    static const ComponentType& type();

    int money = 0;
    Ref<AudioSource> coinSound;
    int playerLevel = 0;
    int exp = 0;
    int expMax = 0;
    Ref<Slider> slider; // level bar: value = exp, maximum = expMax
    Ref<Text> text;     // level label
    int baseAttack = 0;
    int attack = 0;
    float attack_lv = 0.0f;            // percent bonus on attack
    float attack_bullet_cer = 0.0f;    // attack → damage of one player bullet
    float attack_paobullet_cer = 0.0f; // attack → damage of one turret shell
    int playerHealthMaxBase = 0;
    int playerHealthMax = 0;
    int playerHealthMax_lv = 0; // percent bonus on maximum health
    Ref<PlayerHealth> healCCC;  // takes the new maximum health at each level-up
    int healAdd_lv = 0;
    int bullet_FlyTime_lv = 0;

    // Upgrade counters, raised only by upgrade pickups.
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

    // Needs `slider`, `text` and `healCCC` set: std::logic_error naming the object otherwise.
    void Start();
    void Update();

private:
    void levelUp();
};

} // namespace hex
