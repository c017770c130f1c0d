// The money label and the drifting widget.
#include <gtest/gtest.h>

#include "tests/player/PlayerScene.h"

namespace hex::test {
namespace {

TEST(PlayerMoney, ShowsTheSheetsMoneyFollowedByADollarSign) {
    PlayerScene s;
    s.scene->frame(0.02f);
    EXPECT_EQ(s.at<Text>("/UI/Money").text, "0$");
    // The label has to follow the sheet on the next frame, and a negative amount keeps its sign:
    // -35 gives "-35$".
    for (const int money : {120, -35}) {
        s.sheet().money = money;
        s.scene->frame(0.02f);
        EXPECT_EQ(s.at<Text>("/UI/Money").text, std::to_string(money) + "$");
    }
}

// From x = 10, speed 4 over two frames of 0.25 s gives 12. These values are exact in binary, so
// the positions can be compared for equality. At time scale 0 the same frames add nothing.
TEST(UIMove, DriftsAlongXAtItsSpeedInGameTime) {
    PlayerScene s;
    GameObject& drift = *s.scene->findPath("/UI/Drift");
    s.frames(2, 0.25f);
    EXPECT_EQ(drift.transform().position(), glm::vec3(12.0f, 3.0f, 0.0f)) << "speed 4 for 0.5 s";
    s.scene->setTimeScale(0.0f);
    s.frames(2, 0.25f);
    EXPECT_EQ(drift.transform().position(), glm::vec3(12.0f, 3.0f, 0.0f)) << "frozen with the game clock";
}

} // namespace
} // namespace hex::test
