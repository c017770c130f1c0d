// The shipped pickups and boxes (scene/templates/progression/) and the deck they carry: at least
// twenty cards on the open pickups, every card raising something the game reads, lengthened
// bomb cooldowns only on cursed cards, every icon and sign drawn in the sprite sheets; a shipped
// pickup taken by W over the witch, and each shipped box bought, its item taken, the cursed one
// releasing enemies from the pool it names.
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/media/AssetPaths.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progression/BuffObj.h"
#include "progression/ObjBox.h"
#include "tests/progression/ProgressionRig.h"
#include "tests/projectiles/ProjectileRig.h"

namespace hex::test {
namespace {

// The trailing slash matters: the bare file names listed below are appended directly, both to read
// a template as JSON and to place it in a scene.
const std::string kDir = std::string(HEXGUN_SOURCE_DIR) + "/scene/templates/progression/";

// The open is checked by hand because a stream that fails to open throws nothing by default, and
// the parser would then complain of empty input without naming the file. Malformed JSON still
// throws, from parse.
json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return json::parse(in);
}

// Index 1 means the second component, so a template has to keep its card list there, as
// pickupObject does by putting the collider first. The list is copied out before the parsed
// document is destroyed.
json cardsOf(const std::string& file) {
    return readJson(kDir + file)["components"][1]["mList"];
}

// The stat-sheet values some behaviour reads (the others are kept on the sheet, read by nothing).
const std::set<std::string> kReadByTheGame{"attack_bullet_cer",
                                           "bullet_fire_lv",
                                           "bullet_critical_lv",
                                           "bullet_criticalDamageAdd_lv",
                                           "bullet_chuantou_lv",
                                           "witch_exp_get_lv",
                                           "boom_attack_lv",
                                           "boom_range_add_lv",
                                           "witch_speed_add_lv",
                                           "jump_air_lv",
                                           "boom_cd_add_lv",
                                           "qiangdoushu_lv",
                                           "auto_boom",
                                           "hit_attack_lv",
                                           "heal_lv",
                                           "fire_ball_lv",
                                           "ice_ball_lv",
                                           "lightning_lv",
                                           "playerHealthMax_lv"};

// The deck tests walk these lists, while the tests in play have parameter lists of their own
// further down; a new template has to be added to both.
const std::vector<std::string> kOpenPickups{"pickup_attack.json", "pickup_body.json", "pickup_arcane.json"};
const std::vector<std::string> kItems{"item_small.json", "item_medium.json", "item_large.json",
                                      "item_cursed.json"};

// Titles are gathered in one set across the three files, so a card offered by two pickups counts
// once towards the twenty.
TEST(Deck, TheOpenPickupsOfferAtLeastTwentyDistinctCards) {
    std::set<std::string> titles;
    for (const std::string& file : kOpenPickups)
        for (const json& c : cardsOf(file))
            titles.insert(c["name"].get<std::string>());
    EXPECT_GE(titles.size(), 20u);
}

// Runs over open pickups and box items alike, since the cursed cards can only be told from the
// others by the file they come from.
TEST(Deck, EveryCardHasAPlayersTextAndRaisesOnlyWhatTheGameReads) {
    std::vector<std::string> files = kOpenPickups;
    files.insert(files.end(), kItems.begin(), kItems.end());
    for (const std::string& file : files)
        for (const json& c : cardsOf(file)) {
            const std::string title = c["name"];
            EXPECT_FALSE(c.value("whats_this", "").empty()) << file << ": " << title;
            int read = 0;
            for (const auto& [key, value] : c.items()) {
                // These three keys describe the card; whatever else it carries is taken as a stat
                // it raises and has to be in the set above.
                if (key == "name" || key == "whats_this" || key == "icon") continue;
                EXPECT_TRUE(kReadByTheGame.count(key))
                    << file << ": " << title << " raises " << key << ", which nothing reads";
                // A zero entry passes the name check but does not count as a change: a card whose
                // one stat is {"heal_lv": 0} leaves `read` at 0 and fails below. A negative value
                // counts, being nonzero.
                read += value.get<float>() != 0.0f ? 1 : 0;
            }
            EXPECT_GT(read, 0) << file << ": " << title << " changes nothing";
            const bool slowsBombs = c.value("boom_cd_add_lv", 0) > 0;
            // Comparing the two conditions checks both directions: an open card with a positive
            // boom_cd_add_lv fails, and so does a cursed card without one.
            EXPECT_EQ(slowsBombs, file == "item_cursed.json")
                << file << ": " << title << ": a longer bomb cooldown is the price of cursed cards only";
        }
}

TEST(Deck, EveryIconAndBoxPictureIsDrawn) {
    const std::filesystem::path manifest = spriteManifest(spriteDirectory(assetDirectory()));
    const json sheets = readJson(manifest)["sheets"];
    // A sprite is named "sheet/frame" or by its sheet alone: "box_sign/coin" needs a sheet
    // box_sign holding a frame named coin.
    const auto drawn = [&](const std::string& sprite) {
        const std::size_t cut = sprite.find('/');
        const std::string sheet = sprite.substr(0, cut);
        // This has to come before the lookup: `sheets` is const, and indexing a const json object
        // with a key it lacks is undefined behaviour.
        if (!sheets.contains(sheet)) return false;
        // Without a slash the sheet alone is enough. Returning here also keeps cut + 1 from
        // wrapping round to 0 in the frame comparison.
        if (cut == std::string::npos) return true;
        for (const json& frame : sheets[sheet]["frames"])
            if (frame["name"] == sprite.substr(cut + 1)) return true;
        return false;
    };
    std::vector<std::string> files = kOpenPickups;
    files.insert(files.end(), kItems.begin(), kItems.end());
    for (const std::string& file : files)
        for (const json& c : cardsOf(file))
            EXPECT_TRUE(drawn(c["icon"])) << file << ": " << c["icon"];
    // These pictures are not named by any card, so they are listed by hand, and a new box or sign
    // needs its entry here.
    for (const char* sprite :
         {"pickup/card", "box_small/closed", "box_medium/closed", "box_large/closed", "box_cursed/closed",
          "box_sign/coin", "box_sign/coins", "box_sign/gem", "box_sign/skull"})
        EXPECT_TRUE(drawn(sprite)) << sprite;
}

// --- the shipped templates in play ------------------------------------------------------------

json placedAt(const std::string& file, const std::string& name, glm::vec2 at) {
    // The instance gets a name of its own so that the tests can use one fixed path, such as
    // "/Pickup" or "/Box", whichever template is loaded.
    return {{"template", kDir + file}, {"name", name}, {"position", {at.x, at.y}}};
}

class ShippedPickup : public ::testing::TestWithParam<std::string> {};

// The pickup starts at the witch's feet, so no move is needed: the two frames after the build let
// the trigger contact begin and the panel open.
TEST_P(ShippedPickup, ShowsItsCardOverTheWitchAndWTakesIt) {
    WitchRig rig;
    addProjectileLayers(rig);
    rig.gunFields = {{"magicCD", 5}};
    rig.extraObjects = {placedAt(GetParam(), "Pickup", {0.0f, 0.0f})};
    rig.build();
    rig.frames(2);
    const BuffObj& pickup = *rig.object("/Pickup").GetComponent<BuffObj>();
    // The offer is copied, not referred to, because taking the card removes the pickup from the
    // scene and `card` is still needed for the last check.
    const Buff card = pickup.offer();
    EXPECT_TRUE(rig.object("/Pickup/Panel").activeSelf()) << "the witch stands in it";
    EXPECT_EQ(rig.object("/Pickup/Icon").GetComponent<SpriteRenderer>()->sprite, card.icon);
    // One stat is compared by its difference, which holds for whatever card is on offer: a card
    // without a jump bonus must leave the value as it was.
    const int before = rig.sheet().jump_air_lv;
    rig.input().pressKey(Key::W);
    rig.frames(1);
    rig.input().releaseKey(Key::W);
    rig.frames(1);
    EXPECT_EQ(rig.scene->findPath("/Pickup"), nullptr);
    EXPECT_EQ(rig.sheet().jump_air_lv, before + card.jump_air_lv);
}

// GoogleTest allows only letters, digits and underscores in a parameter's name, so the extension
// is cut off: "pickup_attack.json" becomes pickup_attack.
INSTANTIATE_TEST_SUITE_P(Templates, ShippedPickup,
                         ::testing::Values("pickup_attack.json", "pickup_body.json", "pickup_arcane.json",
                                           "item_small.json", "item_medium.json", "item_large.json",
                                           "item_cursed.json"),
                         [](const auto& test) { return test.param.substr(0, test.param.find('.')); });

class ShippedBox : public ::testing::TestWithParam<std::string> {};

// Follows one box from the sale to the taking of its item. The 1000 money has to cover the dearest
// box in the list, or the purchase checks fail.
TEST_P(ShippedBox, IsBoughtOpensAndItsItemIsTakenWhereItStands) {
    WitchRig rig;
    addProjectileLayers(rig);
    rig.gunFields = {{"magicCD", 5}};
    rig.sheetFields = {{"money", 1000}};
    rig.extraObjects = {placedAt(GetParam(), "Box", {0.0f, 0.0f})};
    rig.build();
    rig.frames(2);
    ObjBox& box = *rig.object("/Box").GetComponent<ObjBox>();
    EXPECT_TRUE(rig.object("/Box/BuyPanel").activeSelf()) << "the buy button shows at the box";
    // The shipped panel has a Card object between BuyPanel and its widgets, unlike the panel
    // boxObject builds in the rig.
    EXPECT_EQ(rig.object("/Box/BuyPanel/Card/Price").GetComponent<Text>()->text,
              std::to_string(box.price) + "$");
    // Pressing the button directly needs no pointer input. No frame runs before the next three
    // checks, so payment and the hiding of sign and panel have to happen within the press itself.
    rig.object("/Box/BuyPanel/Card/Buy").GetComponent<Button>()->Press();
    EXPECT_EQ(rig.sheet().money, 1000 - box.price);
    EXPECT_FALSE(rig.object("/Box/Sign").activeSelf());
    EXPECT_FALSE(rig.object("/Box/BuyPanel").activeSelf());

    rig.frames(2);
    GameObject* item = nullptr;
    // The item is recognised by its component, not its name, since each box may hold a different
    // template.
    for (Transform* child : rig.object("/Box").transform().children())
        if (child->gameObject().GetComponent<BuffObj>()) item = &child->gameObject();
    ASSERT_NE(item, nullptr) << "the item lies in the open box";
    EXPECT_TRUE(item->GetComponent<BuffObj>()->playerinTrigger);
    rig.input().pressKey(Key::W);
    rig.frames(1);
    rig.input().releaseKey(Key::W);
    // Forty frames of 0.02 s give 0.8 s for the item to go and for a cursed box to release its
    // enemies.
    rig.frames(40);
    // The children are searched afresh because `item` may point to a destroyed object by now.
    for (Transform* child : rig.object("/Box").transform().children())
        EXPECT_EQ(child->gameObject().GetComponent<BuffObj>(), nullptr) << "the item was taken";
    const std::size_t released = outOf(rig, "/Enemy02Pool").size();
    // Both sides are yes-or-no values: a cursed box has to release at least one enemy and the
    // other boxes none. The exact number is not fixed, only printed on failure.
    EXPECT_EQ(released > 0, box.kind == ObjBox::kCursedKind) << released << " enemies released";
}

INSTANTIATE_TEST_SUITE_P(Templates, ShippedBox,
                         ::testing::Values("box_small.json", "box_medium.json", "box_large.json",
                                           "box_cursed.json"),
                         [](const auto& test) { return test.param.substr(0, test.param.find('.')); });

} // namespace
} // namespace hex::test
