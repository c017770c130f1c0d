// Upgrade pickups: the card drawn before the first frame and shown on the panel, the panel and
// button shown only while the witch stands in the trigger, taking by W or by the button (once,
// even both in one frame), what a card adds to the stat sheet (and the health card at the next
// level-up), the choice of one of three through the links, a panel and button outside the
// pickup hidden when it is taken, and the cards and lists the loader refuses.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/media/SpriteRenderer.h"
#include "platform/serial/SceneError.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/PlayerHealth.h"
#include "progression/BuffObj.h"
#include "progression/Bullet.h"
#include "tests/progression/ProgressionRig.h"
#include "tests/support/GameScene.h"
#include "tests/support/SceneErrorOf.h"

namespace hex::test {
namespace {

using ::testing::HasSubstr;

// Gives null both when the path is gone and when the object has no BuffObj. Callers dereference
// the result directly, so they call this while the pickup still exists.
BuffObj* pickup(WitchRig& rig, const std::string& path) {
    GameObject* o = rig.scene->findPath(path);
    return o ? o->GetComponent<BuffObj>() : nullptr;
}

// Looks the path up again instead of holding a pointer, so it can be asked after the object has
// been destroyed.
bool gone(WitchRig& rig, const std::string& path) {
    return rig.scene->findPath(path) == nullptr;
}

// --- the card on offer ------------------------------------------------------------------------

TEST(PickupOffer, ShowsTheDrawnCardsIconTitleAndDescription) {
    // With one card in the list the draw has a single outcome, so the expected icon and texts do
    // not depend on the seed. The rig's objects and fields must be filled in before build().
    WitchRig rig;
    rig.extraObjects = {pickupObject(
        "Pickup",
        {{{"name", "二段跳"}, {"whats_this", "空中多跳一次"}, {"icon", "cards/jump"}, {"jump_air_lv", 1}}})};
    rig.build();
    rig.frames(1);
    const BuffObj& p = *pickup(rig, "/Pickup");
    EXPECT_EQ(p.kind, 0) << "a single card is always the one offered";
    EXPECT_EQ(rig.object("/Pickup/Icon").GetComponent<SpriteRenderer>()->sprite, "cards/jump");
    EXPECT_EQ(rig.object("/Pickup/Panel/Title").GetComponent<Text>()->text, "二段跳");
    EXPECT_EQ(rig.object("/Pickup/Panel/Desc").GetComponent<Text>()->text, "空中多跳一次");
    // Compares addresses, not values: the pickup must hold the very sheet the other tests read
    // through rig.sheet(), or a card would be added where nobody looks.
    EXPECT_EQ(p.bullet.get(), &rig.sheet()) << "the stat sheet on \"Player\"";
}

// Forty seeds, each with a new rig, count how often each index is drawn. The three cards raise the
// same counter by different amounts, and their names are what tells them apart on the panel.
TEST(PickupOffer, TheDrawReachesEveryCardOfTheListAndNoOther) {
    std::vector<int> offered(3, 0);
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        WitchRig rig;
        rig.seed = seed;
        rig.extraObjects = {pickupObject(
            "Pickup", {card("a", "heal_lv", 1), card("b", "heal_lv", 2), card("c", "heal_lv", 3)})};
        rig.build();
        rig.frames(1);
        const BuffObj& p = *pickup(rig, "/Pickup");
        // The range is asserted before kind is used as an index; a value outside 0 to 2 would
        // write past the tally.
        ASSERT_GE(p.kind, 0);
        ASSERT_LT(p.kind, 3);
        ++offered[static_cast<std::size_t>(p.kind)];
        // Ties the drawn index to what the player sees: the title must be that of the card offer()
        // returns, not merely of some card in the list.
        EXPECT_EQ(rig.object("/Pickup/Panel/Title").GetComponent<Text>()->text, p.offer().name);
    }
    for (int times : offered)
        EXPECT_GT(times, 0) << "every card is offered for some seed";
}

// --- standing in it and taking it -------------------------------------------------------------

enum class Take { Nothing, WKey, Button };

// One row is a short script: optionally enter, optionally leave again, try to take, then compare
// with taken. enters and leavesFirst are separate, so never having entered and having left are
// tested as different states.
struct TakeCase {
    const char* name;
    bool alive;       // as the scene sets it
    bool enters;      // the pickup is brought over the witch
    bool leavesFirst; // and taken away again before the attempt
    Take how;
    bool taken;
};

class Taking : public ::testing::TestWithParam<TakeCase> {};

// Both ways of taking go through the same checks. The attempt is made even where it must fail, so
// the rows without success show the pickup refusing and not just the panel being hidden.
TEST_P(Taking, APickupIsTakenOnlyAliveAndWhileTheWitchStandsInIt) {
    const TakeCase& c = GetParam();
    WitchRig rig;
    rig.extraObjects = {pickupObject("Pickup", {card("jump", "jump_air_lv", 1)}, {{"alive", c.alive}})};
    rig.build();
    rig.frames(1);
    GameObject& panel = rig.object("/Pickup/Panel");
    if (c.enters) {
        // The pickup is moved to the witch, not the witch to the pickup, so her own movement plays
        // no part in the result.
        moveOver(rig, "/Pickup", true);
        EXPECT_TRUE(pickup(rig, "/Pickup")->playerinTrigger);
        EXPECT_TRUE(panel.activeSelf()) << "entering shows the panel, alive or not";
        EXPECT_TRUE(rig.object("/Pickup/Panel/Take").activeSelf());
    }
    if (c.leavesFirst) {
        moveOver(rig, "/Pickup", false);
        EXPECT_FALSE(panel.activeSelf()) << "leaving hides the panel";
    }
    if (c.how == Take::WKey) rig.input().pressKey(Key::W);
    // Calls what the button would call, without needing the button to be visible. A pickup she is
    // not standing in must therefore refuse by itself.
    if (c.how == Take::Button) pickup(rig, "/Pickup")->Jiaohu();
    // The first frame sees the key go down. The key is then released and a second frame run before
    // anything is read, so a pickup that should survive has had both frames in which to vanish.
    rig.frames(1);
    rig.input().releaseKey(Key::W);
    rig.frames(1);

    EXPECT_EQ(rig.sheet().jump_air_lv, c.taken ? 1 : 0);
    EXPECT_EQ(gone(rig, "/Pickup"), c.taken);
}

// The two successful rows have alive set, the witch inside and an attempt made. Each other row
// changes one of these: no attempt, never inside, inside and then out, or alive false in the
// scene.
INSTANTIATE_TEST_SUITE_P(
    Cases, Taking,
    ::testing::Values(TakeCase{"WInside", true, true, false, Take::WKey, true},
                      TakeCase{"ButtonInside", true, true, false, Take::Button, true},
                      TakeCase{"StandingInsideDoesNothingByItself", true, true, false, Take::Nothing, false},
                      TakeCase{"WNeverInside", true, false, false, Take::WKey, false},
                      TakeCase{"ButtonNeverInside", true, false, false, Take::Button, false},
                      TakeCase{"WAfterLeaving", true, true, true, Take::WKey, false},
                      TakeCase{"WOnAPickupTheSceneLeftNotAlive", false, true, false, Take::WKey, false},
                      TakeCase{"ButtonOnAPickupTheSceneLeftNotAlive", false, true, false, Take::Button,
                               false}),
    [](const auto& test) { return std::string(test.param.name); });

// Compares the whole sheet before and after, so a card that touches a second counter is noticed
// too. Both links point at plain objects, which shows that linked objects need not be pickups to
// be destroyed.
TEST(PickupTaking, AddsTheCardAndNothingElseDestroysBothLinksAndThePickup) {
    WitchRig rig;
    // Starting values other than zero show that taking adds to the sheet: a card that overwrote it
    // with its own unset fields would turn heal_lv 4 into 0.
    rig.sheetFields = {{"attack_bullet_cer", 0.3}, {"heal_lv", 4}};
    rig.extraObjects = {pickupObject("Pickup", {card("jump", "jump_air_lv", 1)},
                                     {{"guanlian1", "/LinkA"}, {"guanlian2", "/LinkB"}}),
                        {{"name", "LinkA"}},
                        {{"name", "LinkB"}}};
    rig.build();
    rig.frames(1);
    // counter.sheet is a pointer to a member of Bullet, so one loop can read each counter in the
    // table. The values are stored in table order and compared below by the same index.
    std::vector<int> before;
    for (const BuffCounter& counter : kBuffCounters)
        before.push_back(rig.sheet().*counter.sheet);
    const int moneyBefore = rig.sheet().money;
    moveOver(rig, "/Pickup", true);
    pickup(rig, "/Pickup")->Jiaohu();
    rig.frames(1);

    const Bullet& after = rig.sheet();
    for (std::size_t i = 0; i < kBuffCounters.size(); ++i) {
        const BuffCounter& counter = kBuffCounters[i];
        // Only jump_air_lv may grow, and by exactly 1; for each other counter the added amount is
        // 0.
        EXPECT_EQ(after.*counter.sheet, before[i] + (std::string(counter.name) == "jump_air_lv" ? 1 : 0))
            << counter.name;
    }
    EXPECT_EQ(after.attack_bullet_cer, 0.3f);
    EXPECT_EQ(after.money, moneyBefore);
    EXPECT_TRUE(gone(rig, "/LinkA"));
    EXPECT_TRUE(gone(rig, "/LinkB"));
    EXPECT_TRUE(gone(rig, "/Pickup"));
}

// Covers both ways a link can be empty: guanlian1 is not written at all, and guanlian2 names an
// object that is destroyed after loading. Neither may stop the card from being applied or the
// pickup from going.
TEST(PickupTaking, LinksUnsetOrAlreadyGoneAreSkipped) {
    WitchRig rig;
    rig.extraObjects = {pickupObject("Pickup", {card("jump", "jump_air_lv", 1)}, {{"guanlian2", "/Link"}}),
                        {{"name", "Link"}}};
    rig.build();
    rig.frames(1);
    rig.scene->destroy(rig.object("/Link"));
    moveOver(rig, "/Pickup", true);
    pickup(rig, "/Pickup")->Jiaohu();
    rig.frames(1);
    EXPECT_EQ(rig.sheet().jump_air_lv, 1);
    EXPECT_TRUE(gone(rig, "/Pickup"));
}

// 0.25 + 0.5 is 0.75 without rounding in binary, so exact equality holds. The sheet is read
// without running another frame, because Jiaohu applies the card within the call.
TEST(PickupTaking, TheBulletFactorOfACardAddsToTheSheets) {
    WitchRig rig;
    rig.sheetFields = {{"attack_bullet_cer", 0.25}};
    rig.extraObjects = {pickupObject("Pickup", {{{"name", "power"}, {"attack_bullet_cer", 0.5}}})};
    rig.build();
    rig.frames(1);
    moveOver(rig, "/Pickup", true);
    pickup(rig, "/Pickup")->Jiaohu();
    EXPECT_EQ(rig.sheet().attack_bullet_cer, 0.75f);
}

// The card itself changes only playerHealthMax_lv. The maximum follows when the level-up works it
// out again, so the test has to force one.
TEST(PickupTaking, AHealthCardRaisesTheMaximumHealthFromTheNextLevelUp) {
    WitchRig rig;
    rig.extraObjects = {pickupObject("Pickup", {card("health", "playerHealthMax_lv", 20)})};
    rig.build();
    rig.frames(1);
    moveOver(rig, "/Pickup", true);
    pickup(rig, "/Pickup")->Jiaohu();
    EXPECT_EQ(rig.sheet().playerHealthMax_lv, 20);
    // Experience equal to expMax, not above it, is already enough for the next frame to raise the
    // level from 1 to 2.
    rig.sheet().exp = rig.sheet().expMax;
    rig.frames(1);
    EXPECT_EQ(rig.sheet().playerLevel, 2);
    EXPECT_EQ(rig.sheet().playerHealthMax, 372) << "1.2 × 310 at level 2";
    // The sheet and the health component each hold a maximum, and the level-up must leave both at
    // 372.
    EXPECT_EQ(rig.player().GetComponent<PlayerHealth>()->healthMax, 372);
}

// W and the button in one frame: the button before the frame whose W edge the pickup sees, or
// the button's call after the pickup's frame step in the frame it took the pickup by W.
struct SameFrameCase {
    const char* name;
    bool buttonFirst;
};

class SameFrame : public ::testing::TestWithParam<SameFrameCase> {};

// Whichever way comes first takes the pickup, and the second must find it already taken. Without
// that guard the counter would read 2.
TEST_P(SameFrame, WAndTheButtonInOneFrameApplyTheCardOnce) {
    WitchRig rig;
    rig.extraObjects = {pickupObject("Pickup", {card("jump", "jump_air_lv", 1)})};
    rig.build();
    rig.frames(1);
    moveOver(rig, "/Pickup", true);
    BuffObj& p = *pickup(rig, "/Pickup");
    // The key is pressed in both orders and the frame runs afterwards. With the button first, the
    // card is already applied when the frame sees W; otherwise W applies it and the invoked call
    // comes second.
    rig.input().pressKey(Key::W);
    if (GetParam().buttonFirst)
        p.Jiaohu();
    else
        p.Invoke("Jiaohu", 0.0f); // a call due this frame runs after the frame steps
    rig.frames(1);
    rig.input().releaseKey(Key::W);
    EXPECT_EQ(rig.sheet().jump_air_lv, 1);
    EXPECT_TRUE(gone(rig, "/Pickup"));
}

INSTANTIATE_TEST_SUITE_P(Orders, SameFrame,
                         ::testing::Values(SameFrameCase{"ButtonThenW", true},
                                           SameFrameCase{"WThenButton", false}),
                         [](const auto& test) { return std::string(test.param.name); });

// --- choose one of three ----------------------------------------------------------------------

class ChooseOne : public ::testing::TestWithParam<int> {};

// Three pickups each name the other two, so whichever is taken, its two links cover the rest. Each
// card raises a different counter, which shows that the removed pickups did not apply theirs.
TEST_P(ChooseOne, TakingOneOfThreeLinkedPickupsRemovesTheOtherTwo) {
    const std::vector<std::string> names{"CardA", "CardB", "CardC"};
    const std::vector<std::string> counters{"heal_lv", "jump_air_lv", "witch_speed_add_lv"};
    WitchRig rig;
    for (int i = 0; i < 3; ++i) {
        // The remainder closes the ring: for i = 2 the links are names[0] and names[1], that is
        // CardA and CardB.
        json p =
            pickupObject(names[i], {card(names[i], counters[i], 1)},
                         {{"guanlian1", "/" + names[(i + 1) % 3]}, {"guanlian2", "/" + names[(i + 2) % 3]}});
        // Starts the pickups 5 units apart, away from the witch; the chosen one alone is then
        // brought over her.
        p["position"] = {kAway.x + 5.0f * static_cast<float>(i), kAway.y};
        rig.extraObjects.push_back(p);
    }
    rig.build();
    rig.frames(1);
    const int chosen = GetParam();
    const std::string path = "/" + names[static_cast<std::size_t>(chosen)];
    moveOver(rig, path, true);
    pickup(rig, path)->Jiaohu();
    rig.frames(1);

    // The chosen pickup is in this list as well: it removes itself along with its links.
    for (const std::string& name : names)
        EXPECT_TRUE(gone(rig, "/" + name)) << name;
    const Bullet& sheet = rig.sheet();
    EXPECT_EQ(sheet.heal_lv, chosen == 0 ? 1 : 0);
    EXPECT_EQ(sheet.jump_air_lv, chosen == 1 ? 1 : 0);
    EXPECT_EQ(sheet.witch_speed_add_lv, chosen == 2 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Choices, ChooseOne, ::testing::Values(0, 1, 2), [](const auto& test) {
    // Turns 0, 1 and 2 into TakesA, TakesB and TakesC, matching the names of the cards.
    return "Takes" + std::string(1, static_cast<char>('A' + test.param));
});

// --- a panel and button that are not the pickup's children ------------------------------------

TEST(PickupPanelOutside, TakingHidesThePanelAndTheButtonSoNeitherStaysOnScreenNorCallsAGonePickup) {
    // The panel belongs to /Hud, so destroying the pickup does not remove it. Taking has to switch
    // off both the panel and the button explicitly.
    WitchRig rig;
    json p = pickupObject(
        "Pickup", {card("jump", "jump_air_lv", 1)},
        {{"canvas", "/Hud"}, {"str1", "/Hud/Title"}, {"str2", "/Hud/Desc"}, {"butt", "/Hud/Take"}});
    // The panel starts inactive, so finding it active further down proves that entering the
    // trigger showed it. The button's onClick names /Pickup by path, as a scene file would.
    rig.extraObjects = {p, json::parse(R"({"name": "Hud", "active": false, "components": [{"type": "Canvas"}],
        "children": [{"name": "Title", "components": [{"type": "Text"}]},
                     {"name": "Desc", "components": [{"type": "Text"}]},
                     {"name": "Take", "components": [{"type": "Button", "onClick": {"object": "/Pickup", "call": "Jiaohu"}}]}]})")};
    rig.build();
    rig.frames(1);
    moveOver(rig, "/Pickup", true);
    ASSERT_TRUE(rig.object("/Hud").activeSelf());
    // This reference stays valid after the pickup has gone, because the button is a child of /Hud;
    // that is what allows the second press.
    Button& take = *rig.object("/Hud/Take").GetComponent<Button>();
    // Pressing the real button tests the onClick link as well, unlike the tests that call Jiaohu
    // directly.
    take.Press();
    rig.frames(1);

    EXPECT_TRUE(gone(rig, "/Pickup"));
    EXPECT_FALSE(rig.object("/Hud").activeSelf()) << "the panel left on screen";
    EXPECT_FALSE(rig.object("/Hud/Take").activeSelf()) << "the button left on screen";
    // onClick now leads to a destroyed object. The press must do nothing, and the counter staying
    // at 1 shows that the card was not applied again.
    take.Press();
    rig.frames(1);
    EXPECT_EQ(rig.sheet().jump_air_lv, 1);
}

// Here the pickup with the outside panel is not the one taken; it goes because /Taken links to it.
// Its panel and button must be hidden on that route too.
TEST(PickupPanelOutside, ALinkedPickupsOutsidePanelIsHiddenWhenItGoes) {
    WitchRig rig;
    json taken = pickupObject("Taken", {card("jump", "jump_air_lv", 1)}, {{"guanlian1", "/Other"}});
    json other = pickupObject(
        "Other", {card("heal", "heal_lv", 1)},
        {{"canvas", "/Hud"}, {"str1", "/Hud/Title"}, {"str2", "/Hud/Desc"}, {"butt", "/Hud/Take"}});
    // Both pickups start over the witch, half a unit apart, so she is inside both without being
    // moved and /Other has its panel open before /Taken is used.
    other["position"] = {0, 0.7};
    taken["position"] = {0.5, 0.7};
    rig.extraObjects = {taken, other,
                        json::parse(R"({"name": "Hud", "active": false, "components": [{"type": "Canvas"}],
        "children": [{"name": "Title", "components": [{"type": "Text"}]},
                     {"name": "Desc", "components": [{"type": "Text"}]},
                     {"name": "Take", "components": [{"type": "Button", "onClick": {"object": "/Other", "call": "Jiaohu"}}]}]})")};
    rig.build();
    rig.frames(2);
    ASSERT_TRUE(rig.object("/Hud").activeSelf()) << "the witch stands in both";
    pickup(rig, "/Taken")->Jiaohu();
    rig.frames(1);
    EXPECT_TRUE(gone(rig, "/Other"));
    EXPECT_FALSE(rig.object("/Hud").activeSelf());
    EXPECT_FALSE(rig.object("/Hud/Take").activeSelf());
}

// --- what the loader refuses ------------------------------------------------------------------

struct RefusalCase {
    // cards becomes the pickup's mList as it stands, so a case can also supply a list or an entry
    // of the wrong shape.
    const char* name;
    json cards;
    std::vector<std::string> says;
};

class CardRefusals : public ::testing::TestWithParam<RefusalCase> {};

// The message must lead to the place in the scene: file and object path first, then the field,
// then whatever the case adds, such as the card's name.
TEST_P(CardRefusals, TheLoaderNamesTheFileThePickupTheFieldAndTheCard) {
    const RefusalCase& c = GetParam();
    GameScene game;
    json p = pickupObject("Pickup", c.cards);
    const std::string what = sceneErrorOf([&] { game.load({{"objects", {p}}}); });
    EXPECT_THAT(what, HasSubstr("game.json: /Pickup: "));
    EXPECT_THAT(what, HasSubstr("BuffObj.mList: "));
    for (const std::string& part : c.says)
        EXPECT_THAT(what, HasSubstr(part));
}

// The last row shows that side shots must come in pairs: a left counter of 1 with no right one
// counts as 1 against 0 and is refused. A misspelt field such as jump_lv is an error and is not
// skipped.
INSTANTIATE_TEST_SUITE_P(
    Cases, CardRefusals,
    ::testing::Values(RefusalCase{"AnEmptyList", json::array(), {"holds no card"}},
                      RefusalCase{"AFieldNoCardHas",
                                  {{{"name", "jump"}, {"jump_lv", 1}}},
                                  {"card \"jump\"", "\"jump_lv\" is not a field"}},
                      RefusalCase{"ACounterThatIsNoWholeNumber",
                                  {{{"name", "jump"}, {"jump_air_lv", "one"}}},
                                  {"card \"jump\": jump_air_lv: "}},
                      RefusalCase{"ACardWithoutATitle",
                                  {{{"whats_this", "more jumps"}, {"jump_air_lv", 1}}},
                                  {"needs a \"name\""}},
                      RefusalCase{"ACardThatIsNoObject", {"jump"}, {"expected an upgrade card"}},
                      RefusalCase{"OneSideShotCounterAlone",
                                  {{{"name", "left"}, {"bullet_left_lv", 1}}},
                                  {"card \"left\"", "bullet_left_lv 1 and bullet_right_lv 0 differ"}}),
    [](const auto& test) { return std::string(test.param.name); });

// A plain test can share this suite's name, since the parameterised cases are registered with the
// prefix "Cases/".
TEST(CardRefusals, APickupWhoseListTheFileNeverWritesIsRefusedToo) {
    GameScene game;
    json p = pickupObject("Pickup", json::array());
    // Removes the key altogether, so the check for an empty list cannot depend on the field having
    // been read from the file.
    p["components"][1].erase("mList");
    EXPECT_THROW(game.load({{"objects", {p}}}), SceneError);
}

} // namespace
} // namespace hex::test
