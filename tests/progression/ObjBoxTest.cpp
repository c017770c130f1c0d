// Treasure boxes: the buy button shown while the witch stands at an unbought box, buying with
// money equal to the price (one less buys nothing), the item of each kind made at the box as its
// child, the lid's "Box" state, a bought box that never sells or shows its button again; the
// cursed box's warning for 3 s and its bursts of three round the curse centre, 0.3 s apart; the
// price label; and the boxes the loader refuses because they would take the money for nothing.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/media/Animator.h"
#include "platform/serial/SceneError.h"
#include "platform/ui/Text.h"
#include "progression/ObjBox.h"
#include "tests/progression/ProgressionRig.h"
#include "tests/projectiles/ProjectileRig.h"
#include "tests/support/GameScene.h"
#include "tests/support/SceneErrorOf.h"

namespace hex::test {
namespace {

using ::testing::HasSubstr;

// A test sets fields and money first and then calls build(), which copies them into the scene;
// changing them afterwards has no effect. The other helpers look the box up by path on each call.
struct BoxRig {
    json fields = json::object(); // over the box's own
    int money = 0;
    WitchRig rig;

    WitchRig& build() {
        // The files come before the build because the box names its items by file. The closing
        // frame lets the box start before a test touches it.
        writeBoxFiles(rig);
        rig.sheetFields = {{"money", money}};
        rig.extraObjects = {boxObject("Box", fields), cursePool()};
        rig.build();
        rig.frames64(1);
        return rig;
    }
    ObjBox& box() { return *rig.object("/Box").GetComponent<ObjBox>(); }
    bool buttonShown() { return rig.object("/Box/BuyPanel").activeSelf(); }
    int items() {
        // rfind(..., 0) == 0 means "starts with", so Item1 to Item4 all count, while the lid, sign
        // and panel do not. Only direct children are counted, so an item made without a parent
        // would give 0.
        int n = 0;
        for (Transform* child : rig.object("/Box").transform().children())
            n += child->gameObject().name().rfind("Item", 0) == 0 ? 1 : 0;
        return n;
    }
    // Moves the box instead of the witch, then runs two frames so that entering or leaving the
    // trigger has taken effect before the caller checks it.
    void standAt(bool at) {
        rig.object("/Box").transform().setPosition(at ? glm::vec3(0.0f, 0.7f, 0.0f) : glm::vec3(kAway, 0.0f));
        rig.frames64(2);
    }
};

// --- buying -----------------------------------------------------------------------------------

struct BuyCase {
    const char* name;
    int money;
    bool standsAt;
    bool bought;
};

class Buying : public ::testing::TestWithParam<BuyCase> {};

// The default box costs 50: money 50 leaves 0, 80 leaves 30, and 49 stays 49. A refused purchase
// must leave the money, item, sign and lid all as they were.
TEST_P(Buying, MoneyEqualToThePriceBuysAndOneLessChangesNothing) {
    const BuyCase& c = GetParam();
    BoxRig b;
    b.money = c.money;
    b.build();
    if (c.standsAt) {
        b.standAt(true);
        EXPECT_TRUE(b.buttonShown());
    }
    // Called even when the button is hidden, so the box itself has to check the money and whether
    // the witch is there.
    b.box().Huoqu();
    b.rig.frames64(1);

    EXPECT_EQ(b.rig.sheet().money, c.bought ? c.money - 50 : c.money);
    EXPECT_EQ(b.box().alive, !c.bought);
    EXPECT_EQ(b.items(), c.bought ? 1 : 0);
    EXPECT_EQ(b.rig.object("/Box/Sign").activeSelf(), !c.bought) << "the price sign stays until bought";
    // The button needs both conditions: she stands there and the box is unsold. A refused purchase
    // for lack of money therefore leaves it visible.
    EXPECT_EQ(b.buttonShown(), c.standsAt && !c.bought);
    // The lid's Animator has no current state until a purchase plays "Box", hence the empty string
    // for an unsold box.
    EXPECT_EQ(b.rig.object("/Box/Lid").GetComponent<Animator>()->currentState(), c.bought ? "Box" : "");
}

INSTANTIATE_TEST_SUITE_P(Cases, Buying,
                         ::testing::Values(BuyCase{"MoneyEqualToThePriceLeavesNone", 50, true, true},
                                           BuyCase{"MoreMoneyKeepsTheChange", 80, true, true},
                                           BuyCase{"OneBelowThePrice", 49, true, false},
                                           BuyCase{"NoMoney", 0, true, false},
                                           BuyCase{"RichButNotStandingAtIt", 80, false, false}),
                         [](const auto& test) { return std::string(test.param.name); });

class ItemOfKind : public ::testing::TestWithParam<int> {};

// No frame runs between buying and looking, so the item must be made within the call. Zero bursts
// keep the cursed kind from releasing anything, so the four kinds can share one test.
TEST_P(ItemOfKind, EachKindMakesItsOwnItemAtTheBoxAsItsChild) {
    BoxRig b;
    b.money = 100;
    b.fields = {{"kind", GetParam()}, {"zuzhouboci", 0}};
    b.build();
    b.standAt(true);
    b.box().Huoqu();
    const std::string item = "/Box/Item" + std::to_string(GetParam());
    ASSERT_NE(b.rig.scene->findPath(item), nullptr);
    EXPECT_EQ(b.rig.object(item).transform().position(), b.rig.object("/Box").transform().position());
    EXPECT_EQ(b.items(), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ItemOfKind, ::testing::Values(1, 2, 3, 4),
                         [](const auto& test) { return "Kind" + std::to_string(test.param); });

// The money would allow four purchases, so it cannot be what stops the later ones. After 200 - 50
// = 150 the amount must not move again.
TEST(BoughtBox, NeverSellsAgainNorShowsItsButtonOnReturn) {
    BoxRig b;
    b.money = 200;
    b.build();
    b.standAt(true);
    b.box().Huoqu();
    b.box().Huoqu();
    EXPECT_EQ(b.rig.sheet().money, 150) << "pressed twice, paid once";
    b.standAt(false);
    b.standAt(true);
    // The trigger still notices the witch after the sale; the button stays hidden because the box
    // is sold, not because she went unseen.
    EXPECT_TRUE(b.box().playerinTrigger);
    EXPECT_FALSE(b.buttonShown());
    b.box().Huoqu();
    EXPECT_EQ(b.rig.sheet().money, 150);
    EXPECT_EQ(b.items(), 1);
}

// The box is unsold and the money is enough, so her having left is the one reason for the press to
// fail.
TEST(BoughtBox, LeavingHidesTheButtonAndThenThePressDoesNothing) {
    BoxRig b;
    b.money = 200;
    b.build();
    b.standAt(true);
    b.standAt(false);
    EXPECT_FALSE(b.buttonShown());
    b.box().Huoqu();
    EXPECT_EQ(b.rig.sheet().money, 200);
}

// The witch is not at the box, so the text must be filled in even while the panel is hidden.
TEST(BoxPrice, TheLabelShowsThePriceAsMoneyIsShown) {
    BoxRig b;
    b.fields = {{"price", 120}};
    b.build();
    EXPECT_EQ(b.rig.object("/Box/BuyPanel/Price").GetComponent<Text>()->text, "120$");
}

// --- the curse --------------------------------------------------------------------------------

struct CurseCase {
    const char* name;
    int bursts;
};

class Curse : public ::testing::TestWithParam<CurseCase> {};

// Follows one purchase frame by frame. With zero bursts the same steps expect no release, yet the
// warning must still last its full 3 s.
TEST_P(Curse, ACursedBoxWarnsForThreeSecondsAndBurstsInThreesRoundItsCentre) {
    const int bursts = GetParam().bursts;
    BoxRig b;
    b.money = 50;
    b.fields = {{"kind", 4}, {"zuzhouboci", bursts}};
    b.build();
    b.standAt(true);
    // The centre is read before buying, so the walkers can later be measured from where it stood
    // at the purchase.
    const glm::vec3 centre = b.rig.object("/Box/CurseCentre").transform().position();
    GameObject& warning = b.rig.object("/Box/Warning");
    b.box().Huoqu();
    EXPECT_TRUE(warning.activeSelf());
    EXPECT_EQ(outOf(b.rig, "/CursePool").size(), 0u) << "nothing at once";

    // 1/64 s frames after buying: 0.3 s have passed in the 20th, 0.6 s in the 40th (the second
    // wait starts at the first burst), 3 s in the 192nd.
    const auto released = [&] { return static_cast<int>(outOf(b.rig, "/CursePool").size()); };
    // 19/64 s is about 0.297 s, just short of the wait, and 20/64 s is 0.3125 s, just past it.
    // Checking both sides fixes the burst to one frame.
    b.rig.frames64(19);
    EXPECT_EQ(released(), 0) << "before 0.3 s";
    b.rig.frames64(1);
    // The minimum caps the bursts due so far at the number the box has: with two bursts this is 3
    // now and 6 after the 40th frame, with none it stays 0.
    EXPECT_EQ(released(), std::min(bursts, 1) * 3) << "the first burst at 0.3 s";
    b.rig.frames64(19);
    EXPECT_EQ(released(), std::min(bursts, 1) * 3);
    b.rig.frames64(1);
    EXPECT_EQ(released(), std::min(bursts, 2) * 3) << "the second 0.3 s later";
    for (GameObject* walker : outOf(b.rig, "/CursePool")) {
        const glm::vec3 at = walker->transform().position();
        // Distance is taken in x and y alone; z is compared separately and must match the centre
        // exactly.
        EXPECT_LE(glm::length(glm::vec2(at - centre)), 3.0f) << "within 3 units of the centre";
        EXPECT_EQ(at.z, centre.z);
    }
    // 40 frames have already run, so 151 more reach the 191st, about 2.98 s after the purchase;
    // the next one completes 3 s.
    b.rig.frames64(191 - 40);
    EXPECT_TRUE(warning.activeSelf()) << "just before 3 s";
    b.rig.frames64(1);
    EXPECT_FALSE(warning.activeSelf()) << "after 3 s";
    EXPECT_EQ(released(), 3 * bursts) << "and no more";
}

INSTANTIATE_TEST_SUITE_P(Bursts, Curse, ::testing::Values(CurseCase{"TwoBursts", 2}, CurseCase{"NoBurst", 0}),
                         [](const auto& test) { return std::string(test.param.name); });

// 64 frames are one second, well past the times of the first two bursts, so a release that was
// merely delayed would show up here.
TEST(Curse, ABoxOfAnotherKindReleasesNothingAndShowsNoWarning) {
    BoxRig b;
    b.money = 50;
    b.fields = {{"kind", 3}};
    b.build();
    b.standAt(true);
    b.box().Huoqu();
    b.rig.frames64(64);
    EXPECT_FALSE(b.rig.object("/Box/Warning").activeSelf());
    EXPECT_EQ(outOf(b.rig, "/CursePool").size(), 0u);
}

// --- what the loader refuses ------------------------------------------------------------------

struct BoxRefusal {
    // An empty field marks a box that must load; otherwise field is the member the error has to
    // name and says is a part of its reason.
    const char* name;
    json fields;
    std::string field;
    std::string says;
};

class BoxRefusals : public ::testing::TestWithParam<BoxRefusal> {};

TEST_P(BoxRefusals, ABoxThatWouldTakeTheMoneyForNothingStopsTheLoad) {
    const BoxRefusal& c = GetParam();
    GameScene game;
    // All item files exist, so a refusal can come only from the field that the case changes.
    for (int kind = 1; kind <= 4; ++kind)
        game.dir.write("item" + std::to_string(kind) + ".json", json{{"name", "Item"}}.dump());
    game.dir.write("cursed.json", R"({"name": "Cursed"})");
    const json scene = {{"objects", {boxObject("Box", c.fields), cursePool()}}};
    // The accepted boxes guard against checks that are too strict, and return here because there
    // is no message to examine.
    if (c.field.empty()) {
        EXPECT_NO_THROW(game.load(scene));
        return;
    }
    const std::string what = sceneErrorOf([&] { game.load(scene); });
    EXPECT_THAT(what, HasSubstr("game.json: /Box: ObjBox." + c.field));
    EXPECT_THAT(what, HasSubstr(c.says));
}

// What a box needs depends on its kind: kind 2 loads without objbuff, which kind 1 needs. Pool,
// centre and warning are each removed in turn from a cursed box.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxRefusals,
    ::testing::Values(
        BoxRefusal{"AKindOneBox", {{"kind", 1}}, "", ""}, BoxRefusal{"ACursedBox", {{"kind", 4}}, "", ""},
        BoxRefusal{"KindZero", {{"kind", 0}}, "kind", "0 is not a kind 1 to 4"},
        BoxRefusal{"KindFive", {{"kind", 5}}, "kind", "5 is not a kind 1 to 4"},
        BoxRefusal{"KindOneWithoutItsItem", {{"kind", 1}, {"objbuff", nullptr}}, "objbuff", "kind 1"},
        BoxRefusal{"KindThreeWithoutItsItem", {{"kind", 3}, {"objbuff3", nullptr}}, "objbuff3", "kind 3"},
        BoxRefusal{"AnotherKindsItemMayBeMissing", {{"kind", 2}, {"objbuff", nullptr}}, "", ""},
        BoxRefusal{"CursedWithoutAPool", {{"kind", 4}, {"zuzhouPool", nullptr}}, "zuzhouPool", "cursed"},
        BoxRefusal{"CursedWithoutACentre", {{"kind", 4}, {"zuzhou", nullptr}}, "zuzhou", "cursed"},
        BoxRefusal{"CursedWithoutAWarning", {{"kind", 4}, {"wenzi", nullptr}}, "wenzi", "cursed"}),
    [](const auto& test) { return std::string(test.param.name); });

// The scene loads, but starting it must throw, before any money can be spent on a lid that will
// not open. Both build() and the first frame are inside the try, so either may raise the error.
TEST(BoxRefusals, ALidThatCannotOpenStopsTheStartNotThePurchase) {
    WitchRig rig;
    writeBoxFiles(rig);
    json box = boxObject("Box");
    box["children"][0]["components"][1]["controller"] = "bomb"; // a sheet with no state "Box"
    rig.extraObjects = {box, cursePool()};
    try {
        rig.build();
        rig.frames(1);
        FAIL() << "expected the box to refuse its lid";
    } catch (const std::logic_error& e) {
        EXPECT_THAT(
            e.what(),
            HasSubstr("/Box: ObjBox: the first child's Animator (controller \"bomb\") has no state \"Box\""));
    }
}

// The loader names a template file that cannot be read by its path (not yet by the field).
TEST(BoxRefusals, AMissingItemFileStopsTheLoadNamingTheFile) {
    // The kind is 2 and its item is the one redirected to a file that does not exist, while the
    // usual four files are present. The missing name is therefore the one the error should
    // contain.
    GameScene game;
    for (int kind = 1; kind <= 4; ++kind)
        game.dir.write("item" + std::to_string(kind) + ".json", json{{"name", "Item"}}.dump());
    const std::string what = sceneErrorOf([&] {
        game.load({{"objects", {boxObject("Box", {{"kind", 2}, {"objbuff2", "nowhere.json"}})}}});
    });
    EXPECT_THAT(what, HasSubstr("nowhere.json"));
}

} // namespace
} // namespace hex::test
