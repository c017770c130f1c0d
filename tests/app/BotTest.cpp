// The playing bot on the sandbox, what it sees there, the run tally it is judged by, and `--runs` on the
// command line: the bot takes upgrades, buys a box and kills; deaths, challenges, the boss's fall and
// standing still are counted where and when they happen; a seed replays the same lines.
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Bot.h"
#include "app/BotSenses.h"
#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "app/RunTally.h"
#include "bosses/BossHealth.h"
#include "platform/core/Scene.h"
#include "player/PlayerHealth.h"
#include "progression/BuffObj.h"
#include "progression/ObjBox.h"
#include "projectiles/Pao.h"
#include "tests/support/Program.h"
#include "tests/support/TempDir.h"

namespace hex::test {
namespace {

using ::testing::HasSubstr;
constexpr float kFrame = 1.0f / 64.0f;

std::string sandboxPath() {
    return std::string(HEXGUN_SOURCE_DIR) + "/scene/sandbox.json";
}

// The sandbox with a bot on the controls and a tally watching, frame by frame.
struct SandboxRun {
    SceneLoader loader{gameTypes()};
    std::shared_ptr<const SceneFile> file = loader.loadScene(sandboxPath());
    std::unique_ptr<Scene> scene;
    Bot bot;
    RunTally tally;
    long frames = 0;

    SandboxRun(BotKind kind, std::uint32_t seed) : scene(startScene(file, seed)), bot(kind, seed, kFrame) {}

    void play(float seconds) {
        for (const long end = frames + static_cast<long>(seconds / kFrame); frames < end;) {
            bot.drive(*scene);
            runFrame(*scene, *file, kFrame);
            ++frames;
            tally.observe(*scene, static_cast<float>(frames) * kFrame);
        }
    }
    template <class T> int count(bool (*pick)(const T&)) const {
        int n = 0;
        for (const GameObject* o : scene->objects())
            if (const T* c = o->GetComponent<T>(); c && o->activeInHierarchy() && pick(*c)) ++n;
        return n;
    }
};

TEST(PlayingBot, TakesPickupsBuysABoxAndKillsOnTheSandbox) {
    SandboxRun run(BotKind::Play, 1);
    auto offered = [](const BuffObj& card) { return card.alive; };
    auto closed = [](const ObjBox& box) { return box.alive; };
    run.play(0.1f);
    const int cardsAtStart = run.count<BuffObj>(offered);
    const int boxesAtStart = run.count<ObjBox>(closed);
    run.play(30.0f);
    EXPECT_LT(run.count<BuffObj>(offered), cardsAtStart);
    EXPECT_LT(run.count<ObjBox>(closed), boxesAtStart);
    EXPECT_GT(run.tally.kills, 0);
    EXPECT_GT(run.tally.levelReached, 1);
    EXPECT_GE(run.tally.challengesWon, 1); // the survival challenge over the pit
    EXPECT_TRUE(run.tally.deathTimes.empty());
    EXPECT_TRUE(run.tally.stuckX.empty());
}

TEST(PlayingBot, WakesTheDormantTurretAndOutlastsTheBossOnTheSandbox) {
    SandboxRun run(BotKind::Play, 2);
    auto dormant = [](const Pao& turret) { return turret.kind == 1 && !turret.alive; };
    run.play(0.1f);
    ASSERT_EQ(run.count<Pao>(dormant), 1);
    // The sandbox is small: a bot that plays well is through it in a few minutes.
    while (!run.tally.won && run.frames * kFrame < 300.0f)
        run.play(1.0f);
    EXPECT_EQ(run.count<Pao>(dormant), 0);
    EXPECT_TRUE(run.tally.won);
    EXPECT_NEAR(run.tally.wonAt, run.tally.played, 1.0f) << "the win is when the run stopped";
    EXPECT_GE(run.tally.challengesWon, 2);
    // The win panel's button starts a new run; that restart is no death.
    const std::size_t deaths = run.tally.deathTimes.size();
    run.scene->find("Player")->GetComponent<PlayerHealth>()->RestartGame();
    run.play(kFrame);
    EXPECT_EQ(run.scene->reloadCount(), deaths + 1);
    EXPECT_EQ(run.tally.deathTimes.size(), deaths);
    // Played on after the win, a death in the new run counts like any other.
    run.play(1.0f);
    run.scene->find("Player")->GetComponent<PlayerHealth>()->Hit(100000);
    run.play(kFrame);
    EXPECT_EQ(run.tally.deathTimes.size(), deaths + 1);
    EXPECT_EQ(run.tally.wins, 1);
}

TEST(BotSenses, FromTheStartItSeesTheTrainingGroundAndOnlyTheScreensEnemies) {
    SandboxRun run(BotKind::Idle, 1);
    run.play(0.5f);
    const Senses senses = look(*run.scene);
    ASSERT_TRUE(senses.havePlayer);
    EXPECT_TRUE(senses.onFloor);
    EXPECT_EQ(senses.money, 400);
    EXPECT_FALSE(senses.wallAhead[1]);
    EXPECT_FALSE(senses.gapAhead[1]);
    EXPECT_FALSE(senses.challengeRunning);
    EXPECT_TRUE(senses.buttons.empty()); // she stands in no trigger yet
    std::map<UseKind, int> uses;
    for (const SeenUse& use : senses.uses)
        ++uses[use.kind];
    EXPECT_EQ(uses[UseKind::Pickup], 6);
    EXPECT_GE(uses[UseKind::Box], 2);
    EXPECT_EQ(uses[UseKind::Survival], 1);
    EXPECT_EQ(uses[UseKind::BossChallenge], 1);
    EXPECT_EQ(uses[UseKind::Turret], 1);
    for (const SeenEnemy& e : senses.enemies)
        EXPECT_LT(e.position.x, 30.0f); // the arena is off screen
}

TEST(BotSenses, AtTheArenasEndTheWallIsAheadOnlyOnItsSide) {
    SandboxRun run(BotKind::Idle, 1);
    run.play(0.1f);
    run.scene->find("Player")->transform().setPosition({142.2f, 3.75f, 0.0f});
    run.play(0.5f);
    const Senses senses = look(*run.scene);
    ASSERT_GT(senses.me.x, 141.5f);
    EXPECT_TRUE(senses.onFloor);
    EXPECT_TRUE(senses.wallAhead[1]);
    EXPECT_FALSE(senses.wallAhead[0]);
    EXPECT_FALSE(senses.gapAhead[0]);
}

TEST(RunTally, ADeathIsCountedWithItsTimeAndPlace) {
    SandboxRun run(BotKind::Idle, 1);
    run.play(1.0f);
    const float x = run.scene->find("Player")->transform().position().x;
    run.scene->find("Player")->GetComponent<PlayerHealth>()->Hit(100000);
    run.play(kFrame);
    ASSERT_EQ(run.tally.deathTimes.size(), 1u);
    EXPECT_FLOAT_EQ(run.tally.deathTimes[0], 1.0f + kFrame);
    EXPECT_FLOAT_EQ(run.tally.deathX[0], x);
    EXPECT_FLOAT_EQ(run.tally.runLength(), 1.0f + kFrame);
    // The restarted run is watched afresh: the new witch standing is no second death.
    run.play(1.0f);
    EXPECT_EQ(run.tally.deathTimes.size(), 1u);
    EXPECT_FLOAT_EQ(run.tally.runLength(), 1.0f + kFrame);
}

TEST(RunTally, StandingStillForHalfAMinuteIsStuckOnceWithWhere) {
    SandboxRun run(BotKind::Idle, 1);
    run.play(RunTally::kStuckSeconds - 1.0f);
    EXPECT_TRUE(run.tally.stuckX.empty());
    run.play(2.0f);
    ASSERT_EQ(run.tally.stuckX.size(), 1u);
    EXPECT_NEAR(run.tally.stuckX[0], run.scene->find("Player")->transform().position().x, 1.0f);
    run.play(RunTally::kStuckSeconds);
    EXPECT_EQ(run.tally.stuckX.size(), 1u); // still the same place
}

// The boss's health removes it in the frame it reaches 0, before the tally looks: a boss gone
// from the scene without a restart is a boss that fell.
TEST(RunTally, ABossRemovedByItsHealthFell) {
    SandboxRun run(BotKind::Idle, 1);
    run.play(1.0f);
    BossHealth* boss = nullptr;
    for (GameObject* o : run.scene->objects())
        if (auto* health = o->GetComponent<BossHealth>()) boss = health;
    ASSERT_NE(boss, nullptr) << "the sandbox has a boss";
    const ObjectRef bossObject(&boss->gameObject());
    boss->gameObject().SetActive(true);
    run.play(1.0f);
    EXPECT_FALSE(run.tally.bossFell);
    boss->heal = -5.0f; // a bullet's hit takes it past 0
    run.play(kFrame);
    ASSERT_FALSE(bossObject) << "the boss's health removes it below 0";
    EXPECT_TRUE(run.tally.bossFell);
}

struct RunsCase {
    const char* name;
    std::vector<std::string> args;
    std::uint32_t runs; // when accepted
    const char* error;  // a fragment of the refusal, or nullptr
};

class RunsFlag : public ::testing::TestWithParam<RunsCase> {};

TEST_P(RunsFlag, ParsesOrRefusesNamingTheFlag) {
    const RunsCase& c = GetParam();
    if (!c.error) {
        EXPECT_EQ(parseCommandLine(c.args).headless.runs, c.runs);
        return;
    }
    try {
        parseCommandLine(c.args);
        FAIL() << "accepted";
    } catch (const UsageError& e) {
        EXPECT_THAT(e.what(), HasSubstr(c.error));
    }
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, RunsFlag,
    ::testing::Values(RunsCase{"OneRunByDefault", {"headless"}, 1, nullptr},
                      RunsCase{"Ten", {"headless", "--runs", "10", "--seed", "4"}, 10, nullptr},
                      RunsCase{
                          "Zero", {"headless", "--runs", "0"}, 0, "--runs expects a whole number from 1"},
                      RunsCase{"Negative", {"headless", "--runs", "-3"}, 0, "got \"-3\""},
                      RunsCase{"NotANumber", {"headless", "--runs", "ten"}, 0, "got \"ten\""},
                      RunsCase{"Fraction", {"headless", "--runs", "2.5"}, 0, "got \"2.5\""},
                      RunsCase{"NoValue", {"headless", "--runs"}, 0, "--runs expects a value"},
                      RunsCase{"NotWhenPlaying", {"--runs", "2"}, 0, "unknown argument \"--runs\""},
                      RunsCase{"OneScreenshotForManyRuns",
                               {"headless", "--runs", "2", "--screenshot", "a.png"},
                               0,
                               "--screenshot takes a single run"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(CommandLine, RunsPlayOneSeedALineThenTheReportAndReplayExactly) {
    auto run = [] {
        const ProgramRun r = runHexgun(
            "headless --bot play --seconds 20 --frame-time 0.02 --runs 2 --seed 5 --scene " + sandboxPath());
        EXPECT_EQ(r.exitCode, 0) << r.out;
        auto out = jsonLines(r.out);
        for (auto& line : out) {
            line.erase("frameMicrosMedian");
            line.erase("frameMicrosP99");
            line.erase("allocationsPerFrame");
        }
        return out;
    };
    const auto first = run();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0]["seed"], 5);
    EXPECT_EQ(first[1]["seed"], 6);
    for (const char* field : {"kills", "level", "moneyEarned", "hitsTaken", "deaths", "deathTimes",
                              "challengesWon", "won", "wonAt", "wins", "bossFell", "runLength", "stuckX"})
        EXPECT_TRUE(first[0].contains(field)) << field;
    EXPECT_EQ(first[2]["mode"], "balance");
    EXPECT_EQ(first[2]["runs"], 2);
    EXPECT_NE(first[0].dump(), first[1].dump());
    const auto again = run();
    ASSERT_EQ(again.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i].dump(), again[i].dump()) << "line " << i;
}

// A screenshot is what the run was asked for: one that cannot be written fails the run, with the
// system's reason (it once said nothing after the colon, having asked SDL, which wrote no file).
TEST(CommandLine, AScreenshotThatCannotBeWrittenFailsWithTheReason) {
    TempDir dir;
    const auto notAFolder = dir.write("file", "x");
    const ProgramRun run =
        runHexgun("headless --seconds 0.1 --screenshot " + (notAFolder / "shot.png").string());
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_THAT(run.out, ::testing::HasSubstr("cannot write the screenshot \"" +
                                              (notAFolder / "shot.png").string() + "\": Not a directory"));
}

} // namespace
} // namespace hex::test
