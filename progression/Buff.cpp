/*
 * Ties the integer counters of an upgrade card to those of the stat sheet through one table of
 * name, card member and sheet member. Reading, writing and applying a card all walk that table, so
 * one row is enough to have a counter loaded, saved and added. The texts and the float
 * attack_bullet_cer lie outside it and are handled by hand in each place. While a card is read,
 * errors pass through a context that says which card and field they belong to.
 */
#include "progression/Buff.h"

#include <string>
#include <string_view>

namespace hex {

// The name is the JSON key. A counter without a row is refused as an unknown key by the reader,
// left out by the writer and ignored by applyBuff. The array size must equal the number of rows: a
// larger one would leave blank rows with null member pointers for applyBuff to follow.
const std::array<BuffCounter, 31> kBuffCounters{{
    {"bullet_boom_lv", &Buff::bullet_boom_lv, &Bullet::bullet_boom_lv},
    {"bullet_light_lv", &Buff::bullet_light_lv, &Bullet::bullet_light_lv},
    {"bullet_fire_lv", &Buff::bullet_fire_lv, &Bullet::bullet_fire_lv},
    {"bullet_venom_lv", &Buff::bullet_venom_lv, &Bullet::bullet_venom_lv},
    {"bullet_penetrate_lv", &Buff::bullet_penetrate_lv, &Bullet::bullet_penetrate_lv},
    {"bullet_range_lv", &Buff::bullet_range_lv, &Bullet::bullet_range_lv},
    {"bullet_attack_lv", &Buff::bullet_attack_lv, &Bullet::bullet_attack_lv},
    {"bullet_rocket_lv", &Buff::bullet_rocket_lv, &Bullet::bullet_rocket_lv},
    {"bullet_deadBullet_lv", &Buff::bullet_deadBullet_lv, &Bullet::bullet_deadBullet_lv},
    {"bullet_deadBoom_lv", &Buff::bullet_deadBoom_lv, &Bullet::bullet_deadBoom_lv},
    {"bullet_critical_lv", &Buff::bullet_critical_lv, &Bullet::bullet_critical_lv},
    {"bullet_criticalDamageAdd_lv", &Buff::bullet_criticalDamageAdd_lv, &Bullet::bullet_criticalDamageAdd_lv},
    {"bullet_knockbackEffect_lv", &Buff::bullet_knockbackEffect_lv, &Bullet::bullet_knockbackEffect_lv},
    {"witch_exp_get_lv", &Buff::witch_exp_get_lv, &Bullet::witch_exp_get_lv},
    {"boom_attack_lv", &Buff::boom_attack_lv, &Bullet::boom_attack_lv},
    {"witch_healthMax_add_lv", &Buff::witch_healthMax_add_lv, &Bullet::witch_healthMax_add_lv},
    {"witch_speed_add_lv", &Buff::witch_speed_add_lv, &Bullet::witch_speed_add_lv},
    {"boom_cd_add_lv", &Buff::boom_cd_add_lv, &Bullet::boom_cd_add_lv},
    {"boom_range_add_lv", &Buff::boom_range_add_lv, &Bullet::boom_range_add_lv},
    {"jump_air_lv", &Buff::jump_air_lv, &Bullet::jump_air_lv},
    {"hit_attack_lv", &Buff::hit_attack_lv, &Bullet::hit_attack_lv},
    {"bullet_chuantou_lv", &Buff::bullet_chuantou_lv, &Bullet::bullet_chuantou_lv},
    {"bullet_left_lv", &Buff::bullet_left_lv, &Bullet::bullet_left_lv},
    {"bullet_right_lv", &Buff::bullet_right_lv, &Bullet::bullet_right_lv},
    {"heal_lv", &Buff::heal_lv, &Bullet::heal_lv},
    {"qiangdoushu_lv", &Buff::qiangdoushu_lv, &Bullet::qiangdoushu_lv},
    {"auto_boom", &Buff::auto_boom, &Bullet::auto_boom},
    {"fire_ball_lv", &Buff::fire_ball_lv, &Bullet::fire_ball_lv},
    {"lightning_lv", &Buff::lightning_lv, &Bullet::lightning_lv},
    {"ice_ball_lv", &Buff::ice_ball_lv, &Bullet::ice_ball_lv},
    {"playerHealthMax_lv", &Buff::playerHealthMax_lv, &Bullet::playerHealthMax_lv},
}};

// Levels add up, so applying a card with jump_air_lv 1 twice raises the sheet's counter by 2. The
// card itself is unchanged and can be applied again.
void applyBuff(const Buff& card, Bullet& sheet) {
    sheet.attack_bullet_cer += card.attack_bullet_cer;
    for (const BuffCounter& counter : kBuffCounters)
        sheet.*counter.sheet += card.*counter.card;
}

namespace {

// Puts the card and the field in front of every message of the file's own context, so a bad
// value reads "mList: card "二段跳": jump_air_lv: expected an integer".
class CardContext : public FieldContext {
public:
    CardContext(FieldContext& file, std::string prefix) : file_(file), prefix_(std::move(prefix)) {}
    // Lookups go to the file's context unchanged; only fail adds something of its own.
    GameObject& resolve(std::string_view path) override { return file_.resolve(path); }
    TemplateRef loadTemplate(std::string_view path) override { return file_.loadTemplate(path); }
    std::string filePath(std::string_view relative) override { return file_.filePath(relative); }
    bool checkingOnly() const override { return file_.checkingOnly(); }
    void fail(const std::string& message) override { file_.fail(prefix_ + message); }

private:
    // Borrowed, so a CardContext must not outlive the context it wraps.
    FieldContext& file_;
    std::string prefix_;
};

const BuffCounter* counterNamed(std::string_view name) {
    for (const BuffCounter& counter : kBuffCounters)
        if (name == counter.name) return &counter;
    // Null tells the reader that the key is not a counter, which leads to its unknown-field error.
    return nullptr;
}

} // namespace

void FieldCodec<Buff>::read(const nlohmann::json& v, Buff& out, FieldContext& ctx) {
    if (!v.is_object())
        ctx.fail("expected an upgrade card (an object of its fields), got " + describeJsonType(v));
    // Looked up before the loop because keys come in sorted order: an error in attack_bullet_cer
    // arises before "name" is reached and still needs the title. A missing or non-string name
    // gives an empty title here.
    const std::string title = v.contains("name") && v["name"].is_string() ? v["name"].get<std::string>() : "";
    CardContext card(ctx, "card \"" + title + "\": ");
    // Starting from a fresh card means a field absent from the JSON gets its default, not what
    // `out` held before.
    Buff read;
    for (const auto& [key, value] : v.items()) {
        // Wraps `ctx` and not `card`, whose prefix would put the card's title in the message
        // twice.
        CardContext field(ctx, "card \"" + title + "\": " + key + ": ");
        // The fixed fields are tried first and the counter table last. A misspelt key such as
        // jump_air_lvl matches neither and is reported, not skipped.
        if (key == "name")
            FieldCodec<std::string>::read(value, read.name, field);
        else if (key == "whats_this")
            FieldCodec<std::string>::read(value, read.whats_this, field);
        else if (key == "icon")
            FieldCodec<std::string>::read(value, read.icon, field);
        else if (key == "attack_bullet_cer")
            FieldCodec<float>::read(value, read.attack_bullet_cer, field);
        else if (const BuffCounter* counter = counterNamed(key))
            FieldCodec<int>::read(value, read.*counter->card, field);
        else
            card.fail("\"" + key + "\" is not a field of an upgrade card");
    }
    // Catches both an absent name and an empty string.
    if (read.name.empty()) card.fail("a card needs a \"name\", the title the pickup shows");
    // Levels 2 and 2 pass, as does a card that sets neither; 1 and 0 fail.
    if (read.bullet_left_lv != read.bullet_right_lv)
        card.fail(
            "bullet_left_lv " + std::to_string(read.bullet_left_lv) + " and bullet_right_lv " +
            std::to_string(read.bullet_right_lv) +
            " differ, which turns every aimed shot 30 degrees off the aim per level; raise them together");
    out = std::move(read);
}

nlohmann::json FieldCodec<Buff>::write(const Buff& card) {
    nlohmann::json value = {{"name", card.name}, {"whats_this", card.whats_this}, {"icon", card.icon}};
    if (card.attack_bullet_cer != 0.0f) value["attack_bullet_cer"] = floatToJson(card.attack_bullet_cer);
    // Counters at 0 are left out, so a card whose one counter is jump_air_lv 1 is written as its
    // three texts and that single entry.
    for (const BuffCounter& counter : kBuffCounters)
        if (card.*counter.card != 0) value[counter.name] = card.*counter.card;
    return value;
}

} // namespace hex
