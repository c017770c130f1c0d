// The stat sheet: its level-1 values before the first frame and its level-ups, with the single-
// precision truncations of the percentage bonuses.
#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/player/PlayerScene.h"

namespace hex::test {
namespace {

using ::testing::HasSubstr;

// The stored level, experience, threshold and attack figures all differ from the level-one ones,
// so a value left untouched by the first frame shows. The remaining fields hold unusual values for
// the opposite reason, to show that they survive.
TEST(StatSheet, TakesItsLevelOneValuesWhateverTheSceneStoredAndLeavesTheRestAlone) {
    PlayerScene s("Bullet", {{"playerLevel", 7},
                             {"exp", 50},
                             {"expMax", 3},
                             {"baseAttack", 1},
                             {"attack", 9},
                             {"money", 42},
                             {"attack_bullet_cer", 0.8},
                             {"attack_paobullet_cer", 1.5},
                             {"jump_air_lv", 2},
                             {"ice_ball_lv", 3}});
    s.scene->frame(0.02f);
    const Bullet& b = s.sheet();
    EXPECT_EQ(b.playerLevel, 1);
    EXPECT_EQ(b.exp, 0);
    EXPECT_EQ(b.expMax, 100);
    EXPECT_EQ(b.baseAttack, 100);
    EXPECT_EQ(b.attack, 100);
    EXPECT_EQ(b.money, 42);
    // Exact comparison is sound here: nothing is calculated, and the stored 0.8 narrows to the
    // same float as the literal 0.8f.
    EXPECT_EQ(b.attack_bullet_cer, 0.8f);
    EXPECT_EQ(b.attack_paobullet_cer, 1.5f);
    EXPECT_EQ(b.jump_air_lv, 2);
    EXPECT_EQ(b.ice_ball_lv, 3);
    EXPECT_EQ(s.levelLabel().text, "等级1");
    EXPECT_EQ(s.levelBar().maxValue(), 100.0f) << "the bar's first maximum is the scene's";
}

TEST(StatSheet, LevelOneAttackTruncatesTheBonusedProduct) {
    // The bonus is a percentage on the base of 100: 12.5 gives 112.5, and the fraction is dropped
    // to leave 112. In the last two cases the product lies outside int, where a plain float-to-int
    // conversion would be undefined, so it has to be limited before it is converted.
    const struct {
        float attack_lv;
        int attack;
    } cases[] = {{0.0f, 100},
                 {50.0f, 150},
                 {12.5f, 112},
                 {-30.0f, 70},
                 // Products beyond int's range stop at its ends instead of overflowing.
                 {2147483648.0f, std::numeric_limits<int>::max()},
                 {-3.0e9f, std::numeric_limits<int>::min()}};
    for (const auto& c : cases) {
        SCOPED_TRACE("attack_lv " + std::to_string(c.attack_lv));
        // Each case needs a scene of its own, because the bonus must be in place before the first
        // frame works out the level-one attack.
        PlayerScene s("Bullet", {{"attack_lv", c.attack_lv}});
        s.scene->frame(0.02f);
        EXPECT_EQ(s.sheet().attack, c.attack);
    }
}

// Brings the sheet to `level` by filling the threshold exactly, one level a frame.
void climbTo(const PlayerScene& s, int level) {
    // The threshold is read again on every pass because it grows with the level: 100, then 202,
    // then 254. Run the scene's first frame before calling this, since that frame resets level and
    // experience. The loop relies on every filled threshold raising the level, and a sheet already
    // at `level` runs no frame.
    while (s.sheet().playerLevel < level) {
        s.sheet().exp = s.sheet().expMax;
        s.scene->frame(0.02f);
    }
}

TEST(StatSheet, LevelTable) {
    const struct {
        int level, threshold, baseAttack, healthMaxBase;
    } rows[] = {{2, 202, 105, 310}, {3, 254, 110, 320},  {4, 308, 115, 330},
                {5, 362, 120, 340}, {10, 650, 145, 390}, {20, 1300, 195, 490}};
    // One scene serves all rows, so they must stay in ascending order; levels between rows, such
    // as 6 to 9, are climbed unchecked. Base attack grows by 5 a level and base health by 10:
    // level 10 has 100 + 9 * 5 = 145 attack.
    PlayerScene s;
    s.scene->frame(0.02f);
    for (const auto& row : rows) {
        SCOPED_TRACE("level " + std::to_string(row.level));
        climbTo(s, row.level);
        const Bullet& b = s.sheet();
        EXPECT_EQ(b.playerLevel, row.level);
        EXPECT_EQ(b.exp, 0) << "an exact threshold levels up and leaves nothing over";
        EXPECT_EQ(b.expMax, row.threshold);
        EXPECT_EQ(s.levelBar().maxValue(), static_cast<float>(row.threshold));
        EXPECT_EQ(b.baseAttack, row.baseAttack);
        EXPECT_EQ(b.attack, row.baseAttack) << "attack_lv 0";
        EXPECT_EQ(b.playerHealthMaxBase, row.healthMaxBase);
        EXPECT_EQ(b.playerHealthMax, row.healthMaxBase) << "playerHealthMax_lv 0";
        EXPECT_EQ(s.health().healthMax, row.healthMaxBase);
        EXPECT_EQ(s.levelLabel().text, "等级" + std::to_string(row.level));
    }
}

TEST(StatSheet, PercentBonusesAtALevelUpTruncateInSinglePrecision) {
    // The bonuses apply to the level 2 bases, 105 and 310: 50 percent gives 157.5, kept as 157,
    // and 15 percent gives 356.5, kept as 356.
    const struct {
        float attack_lv;
        int playerHealthMax_lv;
        int attack, playerHealthMax;
    } cases[] = {{50.0f, 0, 157, 310}, {0.0f, 20, 105, 372}, {12.5f, 15, 118, 356}};
    for (const auto& c : cases) {
        SCOPED_TRACE("attack_lv " + std::to_string(c.attack_lv) + ", playerHealthMax_lv " +
                     std::to_string(c.playerHealthMax_lv));
        PlayerScene s("Bullet", {{"attack_lv", c.attack_lv}, {"playerHealthMax_lv", c.playerHealthMax_lv}});
        s.scene->frame(0.02f);
        climbTo(s, 2);
        EXPECT_EQ(s.sheet().attack, c.attack);
        EXPECT_EQ(s.sheet().playerHealthMax, c.playerHealthMax);
        EXPECT_EQ(s.health().healthMax, c.playerHealthMax);
    }
}

TEST(StatSheet, AWindfallOfExperienceClimbsOneLevelPerFrame) {
    PlayerScene s;
    s.scene->frame(0.02f);
    // Kept below the new maximums of 310 and 320, so that a refill at a level-up would show.
    s.health().health = 250;
    // Added after the first frame, which sets experience to 0.
    s.sheet().exp += 500;
    // Each level-up pays the old threshold: 500 - 100 leaves 400, which already covers the next
    // 202 but waits a frame, then 400 - 202 leaves 198, short of 254. The last two frames show
    // that the climb has stopped. In the first, the bar shows 202 because 400 exceeds its maximum.
    const struct {
        int level, exp, expMax;
        float barValue;
    } frames[] = {{2, 400, 202, 202.0f}, {3, 198, 254, 198.0f}, {3, 198, 254, 198.0f}, {3, 198, 254, 198.0f}};
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        s.scene->frame(0.02f);
        EXPECT_EQ(s.sheet().playerLevel, frames[i].level);
        EXPECT_EQ(s.sheet().exp, frames[i].exp);
        EXPECT_EQ(s.sheet().expMax, frames[i].expMax);
        EXPECT_EQ(s.levelBar().value(), frames[i].barValue) << "the bar holds its value to its maximum";
    }
    EXPECT_EQ(s.health().health, 250) << "a level-up raises the maximum, not the current health";
}

TEST(StatSheet, AMissingWidgetOrHealthReferenceNamesTheField) {
    for (const char* field : {"slider", "text", "healCCC"}) {
        SCOPED_TRACE(field);
        // The scene is built outside the try block: a null reference has to load without error and
        // be reported by the first frame.
        PlayerScene s("Bullet", {{field, nullptr}});
        try {
            s.scene->frame(0.02f);
            // FAIL returns from the test, so the fields after a silent one are not tried.
            FAIL() << "no error";
        } catch (const std::logic_error& e) {
            EXPECT_THAT(e.what(), HasSubstr("/Player"));
            EXPECT_THAT(e.what(), HasSubstr(std::string("Bullet.") + field));
        }
    }
}

} // namespace
} // namespace hex::test
