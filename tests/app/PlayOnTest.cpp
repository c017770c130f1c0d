// `--play-on`: a headless run that keeps playing after a win. On the sandbox the bot outlasts the
// boss in under two minutes; with --play-on the win panel's button starts a new run and play
// goes on to the end, the game before the first win being exactly the one a plain run plays;
// the restarts after wins are no deaths; the presses of the win panel's button are in the
// recording, so such a run replays; and a won challenge whose win text holds no button to start
// a new run with ends the program naming the challenge and its field.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "tests/support/Program.h"
#include "tests/support/TempDir.h"

namespace hex::test {
namespace {

using ::testing::HasSubstr;

constexpr float kFrame = 1.0f / 64.0f;

std::filesystem::path sandbox() {
    return std::filesystem::path(HEXGUN_SOURCE_DIR) / "scene" / "sandbox.json";
}

struct RunOutput {
    std::vector<nlohmann::ordered_json> hashes;
    nlohmann::ordered_json summary;
};

RunOutput run(const HeadlessOptions& options) {
    std::ostringstream out;
    runHeadless(options, out);
    RunOutput r;
    for (const auto& line : jsonLines(out.str()))
        (line.contains("frame") && line.size() == 2 ? r.hashes.push_back(line) : void(r.summary = line));
    return r;
}

// Seed 3 outlasts the sandbox's boss at about 104 s, and again at about 200 s with --play-on.
HeadlessOptions sandboxRun(bool playOn, const std::filesystem::path& record) {
    HeadlessOptions o;
    o.scene = sandbox();
    o.seed = 3;
    o.frameTime = kFrame;
    o.seconds = 240.0f;
    o.playOn = playOn;
    o.record = record;
    return o;
}

TEST(PlayOn, AfterAWinANewRunStartsAndPlayGoesOnToTheEndAndReplays) {
    TempDir dir;
    const RunOutput plain = run(sandboxRun(false, dir.path() / "plain.rec"));
    ASSERT_EQ(plain.summary["won"], true) << plain.summary.dump();
    EXPECT_EQ(plain.summary["wins"], 1);
    EXPECT_LT(plain.summary["frames"].get<long>(), 240 * 64) << "a plain run stops at the win";

    const RunOutput on = run(sandboxRun(true, dir.path() / "on.rec"));
    const nlohmann::ordered_json& s = on.summary;
    EXPECT_EQ(s["frames"], 240 * 64) << s.dump();
    EXPECT_GE(s["wins"].get<long>(), 2) << s.dump();
    EXPECT_EQ(s["wonAt"], plain.summary["wonAt"]) << "the first win, as before";
    // Each win's new run is a restart but no death.
    EXPECT_EQ(s["restarts"].get<long>(), s["deaths"].get<long>() + s["wins"].get<long>()) << s.dump();
    EXPECT_GT(s["challengesWon"].get<long>(), plain.summary["challengesWon"].get<long>());

    // Up to the first win it is the plain run, hash for hash.
    ASSERT_FALSE(plain.hashes.empty());
    ASSERT_GT(on.hashes.size(), plain.hashes.size());
    EXPECT_TRUE(std::equal(plain.hashes.begin(), plain.hashes.end(), on.hashes.begin()));

    HeadlessOptions replay;
    replay.replay = dir.path() / "on.rec";
    const RunOutput again = run(replay);
    EXPECT_EQ(again.hashes, on.hashes);
    EXPECT_EQ(again.summary["wins"], s["wins"]);
    EXPECT_EQ(again.summary["hash"], s["hash"]);
}

// The sandbox with its boss challenge's win text moved to the HUD's run timer, which has no
// button; the sandbox's templates and levels are reached through links beside it.
std::filesystem::path sceneWithoutANewRunButton(const TempDir& dir) {
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(sandbox()));
    bool moved = false;
    for (nlohmann::json& object : scene["objects"])
        if (object.value("template", "") == "templates/challenge_boss.json") {
            object["set"]["Challenge"]["winString"] = "/UI/RunTimer";
            moved = true;
        }
    EXPECT_TRUE(moved) << "the sandbox has no boss challenge from templates/challenge_boss.json";
    for (const char* folder : {"templates", "levels"})
        std::filesystem::create_directory_symlink(sandbox().parent_path() / folder, dir.path() / folder);
    return dir.write("sandbox.json", scene.dump());
}

TEST(PlayOn, AWinTextWithoutAButtonForANewRunEndsTheProgramNamingTheChallenge) {
    TempDir dir;
    const std::filesystem::path scene = sceneWithoutANewRunButton(dir);
    const std::string args =
        "headless --bot play --seed 3 --frame-time 0.015625 --seconds 240 --scene " + scene.string();
    const ProgramRun plain = runHexgun(args);
    EXPECT_EQ(plain.exitCode, 0) << "a plain run stops at the win and needs no button\n" << plain.out;
    EXPECT_THAT(plain.out, HasSubstr(R"("wins":1)"));
    const ProgramRun on = runHexgun(args + " --play-on");
    EXPECT_EQ(on.exitCode, 1) << on.out;
    EXPECT_THAT(on.out, HasSubstr(scene.string() + ": /BossChallenge: Challenge.winString: the win text "
                                                   "/UI/RunTimer holds no button that starts a new run"));
}

TEST(PlayOn, IsAHeadlessFlag) {
    EXPECT_TRUE(parseCommandLine({"headless", "--play-on"}).headless.playOn);
    EXPECT_FALSE(parseCommandLine({"headless"}).headless.playOn);
    EXPECT_THROW(parseCommandLine({"--play-on"}), UsageError) << "a player in a window plays on by herself";
}

} // namespace
} // namespace hex::test
