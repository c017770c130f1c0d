// The banner's figures come run by run out of the one RunTally: each restart gives the run that
// just ended its own time, kills and money (not the sums since the window opened) and the level
// the witch stood at when it ended.
#include <gtest/gtest.h>

#include "app/RunAnnouncer.h"
#include "progression/Bullet.h"
#include "tests/player/WitchRig.h"

namespace hex::test {
namespace {

TEST(RunAnnouncer, EachRestartReportsTheRunThatJustEnded) {
    WitchRig rig;
    rig.build();
    RunAnnouncer runs;
    float elapsed = 0.0f;
    auto frame = [&] {
        rig.frames64(1);
        elapsed += 1.0f / 64.0f;
        return runs.observe(*rig.scene, elapsed);
    };
    for (int i = 0; i < 64; ++i)
        ASSERT_FALSE(frame().has_value()) << "no restart yet";
    rig.sheet().money += 30;
    rig.sheet().playerLevel = 3;
    frame();
    rig.scene->loadScene0();
    const auto first = frame();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->seconds, 66.0f / 64.0f);
    EXPECT_EQ(first->money, 30);
    EXPECT_EQ(first->level, 3);
    EXPECT_EQ(first->kills, 0);

    for (int i = 0; i < 31; ++i)
        ASSERT_FALSE(frame().has_value());
    const int levelAtTheEnd = rig.sheet().playerLevel;
    rig.scene->loadScene0();
    const auto second = frame();
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->seconds, 32.0f / 64.0f);
    EXPECT_EQ(second->money, 0) << "the first run's money is not counted again";
    EXPECT_EQ(second->level, levelAtTheEnd) << "the second witch's own level";
}

} // namespace
} // namespace hex::test
