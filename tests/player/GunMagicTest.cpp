// The gun's magic: once per `magicCD` it casts one ball per level of fire_ball_lv (kind 0),
// ice_ball_lv (kind 1) and lightning_lv (kind 2) from the kinds' pools, the balls of one kind
// spread evenly round the circle from the aim; the scene errors of a missing pool or period.
// Runs the gun on the witch in a small scene (WitchRig) whose fire point aims straight up.
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/serial/SceneError.h"
#include "projectiles/MagicBall.h"
#include "tests/projectiles/ProjectileRig.h"

namespace hex::test {
namespace {

using ::testing::HasSubstr;

constexpr const char* kPools[] = {"/MagicPool01", "/MagicPool02", "/MagicPool03"};

struct Levels {
    int fire = 0, ice = 0, lightning = 0;
};

// Pools of balls that stay where they are cast (moveSpeed 0); `withPools` false leaves them out.
WitchRig& buildMagicRig(WitchRig& rig, Levels levels, bool withPools = true, json magicCD = 1) {
    addProjectileLayers(rig);
    rig.floor = nullptr;
    rig.gunFields = {{"magicCD", magicCD}};
    rig.sheetFields = {
        {"fire_ball_lv", levels.fire}, {"ice_ball_lv", levels.ice}, {"lightning_lv", levels.lightning}};
    for (int kind = 0; kind < kMagicKinds; ++kind) {
        const std::string file = "ball" + std::to_string(kind) + ".json";
        rig.dir.write(file, json{{"name", "Ball" + std::to_string(kind)},
                                 {"components", {{{"type", "MagicBall"}, {"kind", kind}, {"moveSpeed", 0}}}}}
                                .dump());
        if (withPools) rig.extraObjects.push_back(poolObject(std::string(kPools[kind]).substr(1), file, 0));
    }
    rig.build();
    return rig;
}

// Degrees of a ball's flight axis (up), counter-clockwise from the aim (+y here), in [0, 360).
float fromAim(const GameObject& ball) {
    const glm::vec3 up = ball.transform().up();
    const float d = glm::degrees(std::atan2(-up.x, up.y));
    return d < -0.01f ? d + 360.0f : d;
}

struct CastCase {
    const char* name;
    Levels levels;
    std::vector<float> fire, ice, lightning; // each kind's balls' directions from the aim
};

class Cast : public ::testing::TestWithParam<CastCase> {};

TEST_P(Cast, OneBallPerLevelOfEachKindEvenlyRoundTheCircleFromTheAim) {
    const CastCase& c = GetParam();
    WitchRig rig;
    buildMagicRig(rig, c.levels);
    rig.frames(60); // one period of 1 s, and a little
    const std::vector<float>* expected[] = {&c.fire, &c.ice, &c.lightning};
    for (int kind = 0; kind < kMagicKinds; ++kind) {
        std::vector<float> directions;
        for (const GameObject* ball : outOf(rig, kPools[kind])) {
            directions.push_back(fromAim(*ball));
            EXPECT_NEAR(ball->transform().position().y, rig.gun().transform().position().y, 1e-5f)
                << "cast from the muzzle";
        }
        ASSERT_EQ(directions.size(), expected[kind]->size()) << kPools[kind];
        for (std::size_t i = 0; i < directions.size(); ++i)
            EXPECT_NEAR(directions[i], (*expected[kind])[i], 1e-3f) << kPools[kind] << " ball " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Cast,
    ::testing::Values(CastCase{"NoLevelsCastNothing", {0, 0, 0}, {}, {}, {}},
                      CastCase{"OneFireBallAlongTheAim", {1, 0, 0}, {0}, {}, {}},
                      CastCase{"TwoIceShardsFrontAndBack", {0, 2, 0}, {}, {0, 180}, {}},
                      CastCase{"EachLevelCastsItsOwnKind", {1, 2, 3}, {0}, {0, 180}, {0, 120, 240}},
                      CastCase{"FourSparksAQuarterApart", {0, 0, 4}, {}, {}, {0, 90, 180, 270}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(CastPeriod, OneCastPerPeriodCountedFromTheSetUp) {
    WitchRig rig;
    buildMagicRig(rig, {1, 0, 0});
    constexpr float kFrame = 1.0f / 64.0f; // exact game times, so a period ends on a frame
    rig.scene->frame(kFrame);
    const float setUp = rig.scene->time();
    std::vector<float> castTimes;
    for (int frame = 0; frame < 64 * 3 + 8; ++frame) {
        const std::size_t before = outOf(rig, kPools[0]).size();
        rig.scene->frame(kFrame);
        if (outOf(rig, kPools[0]).size() != before) castTimes.push_back(rig.scene->time() - setUp);
    }
    EXPECT_THAT(castTimes, ::testing::ElementsAre(1.0f, 2.0f, 3.0f));
}

TEST(CastErrors, APoolIsNeededOnlyOnceItsLevelIsAboveZero) {
    WitchRig quiet;
    buildMagicRig(quiet, {0, 0, 0}, false);
    EXPECT_NO_THROW(quiet.frames(100));

    WitchRig casting;
    buildMagicRig(casting, {0, 1, 0}, false);
    try {
        casting.frames(60);
        ADD_FAILURE() << "cast";
    } catch (const std::logic_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("/Player/GunPivot/GunPoint: Gun: ice_ball_lv 1 casts balls from "
                                        "\"MagicPool02\": needs an active object"));
    }
}

TEST(CastErrors, ALevelAboveZeroNeedsACastingPeriod) {
    WitchRig rig;
    rig.gunFields = json::object();
    buildMagicRig(rig, {0, 0, 1}, true, nullptr);
    try {
        rig.frames(1);
        ADD_FAILURE() << "ran";
    } catch (const std::logic_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("Gun.magicCD: must be above 0"));
    }
}

class BadPeriod : public ::testing::TestWithParam<float> {};

TEST_P(BadPeriod, APeriodOfZeroOrLessStopsTheLoad) {
    WitchRig rig;
    try {
        buildMagicRig(rig, {}, true, GetParam());
        ADD_FAILURE() << "loaded";
    } catch (const SceneError& e) {
        EXPECT_THAT(e.what(), HasSubstr("Gun.magicCD: expected a number of seconds above 0"));
    }
}

INSTANTIATE_TEST_SUITE_P(Periods, BadPeriod, ::testing::Values(0.0f, -2.0f));

} // namespace
} // namespace hex::test
