/*
 * Keeps the values that depend on the character's level and shows them. Start sets the level-1
 * figures; each frame Update calls levelUp at most once and then refreshes the bar and the label,
 * so both show the state after the level-up. Attack and maximum health are stored results, not
 * computed on reading: a percent bonus raised between two levels counts only from the next
 * level-up.
 */
#include "progression/Bullet.h"

#include <string>

#include "foundation/Required.h"
#include "foundation/Saturating.h"
#include "platform/media/AudioSource.h"
#include "platform/serial/Describe.h"
#include "platform/serial/FieldEntries.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/PlayerHealth.h"

namespace hex {

namespace {

// The percentage bonuses multiply by the float nearest 0.01 rather than divide by 100, and
// truncate in single precision: attack_lv 12.5 at level 1 gives 112, not 113.
int withPercentBonus(float percent, int base) {
    // A bonus of 0 returns the base unchanged. For maximum health at level 2, a bonus of 10 on the
    // base of 310 gives 341.
    return saturatingInt((percent * 0.01f + 1.0f) * static_cast<float>(base));
}

// A strike's size is (boom_range_add_lv / 100 + 1) times its template's: at -100 or below the
// bomb, its blast and its damage area would shrink to nothing or turn inside out.
bool strikeKeepsASize(int level) {
    // Level -99 still leaves a hundredth of the template's size, while -100 leaves exactly zero,
    // so the bound is strict.
    return level > -100;
}

} // namespace

// The description is built on the first call and shared afterwards. boom_range_add_lv is the one
// field described with a check, so a value that strikeKeepsASize rejects is reported with the
// message given beside it.
const ComponentType& Bullet::type() {
    static const DescribedType d =
        Describe<Bullet>("Bullet")
            .field("money", &Bullet::money)
            .field("coinSound", &Bullet::coinSound)
            .field("playerLevel", &Bullet::playerLevel)
            .field("exp", &Bullet::exp)
            .field("expMax", &Bullet::expMax)
            .field("slider", &Bullet::slider)
            .field("text", &Bullet::text)
            .field("baseAttack", &Bullet::baseAttack)
            .field("attack", &Bullet::attack)
            .field("attack_lv", &Bullet::attack_lv)
            .field("attack_bullet_cer", &Bullet::attack_bullet_cer)
            .field("attack_paobullet_cer", &Bullet::attack_paobullet_cer)
            .field("playerHealthMaxBase", &Bullet::playerHealthMaxBase)
            .field("playerHealthMax", &Bullet::playerHealthMax)
            .field("playerHealthMax_lv", &Bullet::playerHealthMax_lv)
            .field("healCCC", &Bullet::healCCC)
            .field("healAdd_lv", &Bullet::healAdd_lv)
            .field("bullet_FlyTime_lv", &Bullet::bullet_FlyTime_lv)
            .field("bullet_boom_lv", &Bullet::bullet_boom_lv)
            .field("bullet_light_lv", &Bullet::bullet_light_lv)
            .field("bullet_fire_lv", &Bullet::bullet_fire_lv)
            .field("bullet_venom_lv", &Bullet::bullet_venom_lv)
            .field("bullet_penetrate_lv", &Bullet::bullet_penetrate_lv)
            .field("bullet_range_lv", &Bullet::bullet_range_lv)
            .field("bullet_attack_lv", &Bullet::bullet_attack_lv)
            .field("bullet_rocket_lv", &Bullet::bullet_rocket_lv)
            .field("bullet_deadBullet_lv", &Bullet::bullet_deadBullet_lv)
            .field("bullet_deadBoom_lv", &Bullet::bullet_deadBoom_lv)
            .field("bullet_critical_lv", &Bullet::bullet_critical_lv)
            .field("bullet_criticalDamageAdd_lv", &Bullet::bullet_criticalDamageAdd_lv)
            .field("bullet_knockbackEffect_lv", &Bullet::bullet_knockbackEffect_lv)
            .field("witch_exp_get_lv", &Bullet::witch_exp_get_lv)
            .field("boom_attack_lv", &Bullet::boom_attack_lv)
            .field("witch_healthMax_add_lv", &Bullet::witch_healthMax_add_lv)
            .field("witch_speed_add_lv", &Bullet::witch_speed_add_lv)
            .field("boom_cd_add_lv", &Bullet::boom_cd_add_lv)
            .fieldsOf(FieldTable{{checkedField<Bullet>("boom_range_add_lv", &Bullet::boom_range_add_lv,
                                                       strikeKeepsASize, "expected a level above -100")}})
            .field("jump_air_lv", &Bullet::jump_air_lv)
            .field("hit_attack_lv", &Bullet::hit_attack_lv)
            .field("bullet_chuantou_lv", &Bullet::bullet_chuantou_lv)
            .field("bullet_left_lv", &Bullet::bullet_left_lv)
            .field("bullet_right_lv", &Bullet::bullet_right_lv)
            .field("heal_lv", &Bullet::heal_lv)
            .field("qiangdoushu_lv", &Bullet::qiangdoushu_lv)
            .field("auto_boom", &Bullet::auto_boom)
            .field("fire_ball_lv", &Bullet::fire_ball_lv)
            .field("lightning_lv", &Bullet::lightning_lv)
            .field("ice_ball_lv", &Bullet::ice_ball_lv)
            .done();
    return d.type;
}

// Overwrites whatever level, experience and base attack the scene holds. The threshold of 100 is
// set apart from the formula in levelUp, which would give 150 for level 1; the base attack of 100
// does agree with its formula there. The maximum-health fields keep their loaded values until the
// first level-up.
void Bullet::Start() {
    required(slider, *this, "slider");
    required(text, *this, "text");
    required(healCCC, *this, "healCCC");
    expMax = 100;
    playerLevel = 1;
    exp = 0;
    baseAttack = 100;
    // attack_lv is not reset, so a bonus set in the scene already counts at level 1.
    attack = withPercentBonus(attack_lv, baseAttack);
}

// The level-up comes first because it lowers exp and changes the bar's maximum; the value written
// afterwards is what is left over, measured against the new level.
void Bullet::Update() {
    if (exp >= expMax) levelUp();
    Slider& bar = required(slider, *this, "slider");
    bar.setValue(static_cast<float>(exp));
    required(text, *this, "text").text = "等级" + std::to_string(playerLevel);
}

// One level per frame at most: a windfall of experience climbs over the following frames.
void Bullet::levelUp() {
    const int L = playerLevel + 1;
    playerLevel = L;
    // The old threshold is paid before expMax is replaced, and the surplus carries over. With 350
    // at level 1, 250 remain; level 2 asks for 202, so the next frame climbs again and leaves 48.
    exp -= expMax;
    // Whole-number division drops the half for odd levels: level 2 needs 100 + 2 + 100 = 202,
    // level 3 needs 150 + 4 + 100 = 254.
    expMax = 50 * L + (L * L) / 2 + 100;
    required(slider, *this, "slider").setMaxValue(static_cast<float>(expMax));
    baseAttack = 5 * L + 95;
    attack = withPercentBonus(attack_lv, baseAttack);
    // Each level adds 10 to the base, starting from 310 at level 2.
    playerHealthMaxBase = 10 * L + 290;
    playerHealthMax = withPercentBonus(static_cast<float>(playerHealthMax_lv), playerHealthMaxBase);
    // Hands over the new maximum only; this sheet does not change the current health.
    required(healCCC, *this, "healCCC").healthMax = playerHealthMax;
}

} // namespace hex
