// The sandbox level through the real program: the scripted run of scenarios/sandbox_run.json
// (run to the ledge, jump onto it, fire right and then down while falling off it, land, reload)
// and an unattended headless run of the sandbox scene.
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/Program.h"

namespace hex::test {
namespace {

using json = nlohmann::json;

ProgramRun hexgun(const std::string& args) {
    return runHexgun(args, HEXGUN_SOURCE_DIR);
}

// The dumped values of one frame, keyed "after object component": what the scenario printed.
class SandboxRun : public ::testing::Test {
protected:
    // The program runs once for the whole suite, and the tests read its dumps without changing
    // them. The exit code is not checked here but in TheProgramRunsTheScenario, so look at that
    // test first when several fail together.
    static void SetUpTestSuite() {
        run_ = hexgun("scenario scenarios/sandbox_run.json");
        std::istringstream in(run_.out);
        for (std::string line; std::getline(in, line);) {
            // Other program output may be mixed in; a line counts as a dump when it starts with a
            // brace, and it then has to be valid JSON.
            if (line.empty() || line[0] != '{') continue;
            const json d = json::parse(line);
            // Without a component the key ends in a space, as in "177 /UI/ReloadBar ". at() builds
            // its key the same way, so the two have to change together.
            const std::string key = std::to_string(d["after"].get<int>()) + " " +
                                    d["object"].get<std::string>() + " " +
                                    d.value("component", std::string());
            // Dumps that share a key are merged field by field, a later value replacing an earlier
            // one.
            for (const auto& [field, value] : d["values"].items())
                dumps_[key][field] = value;
        }
    }

    // An unknown key yields a null value, static so that the reference stays valid. Reading a
    // field of it throws and fails the test. In a dump that exists, the field asked for has to be
    // present, as the const operator[] does not add it.
    static const json& at(int after, const std::string& object, const std::string& component = "") {
        static const json missing;
        const auto it = dumps_.find(std::to_string(after) + " " + object + " " + component);
        return it == dumps_.end() ? missing : it->second;
    }
    static const json& ctrl(int after) { return at(after, "/Player", "PlayerCtrl"); }
    static const json& gun(int after) { return at(after, "/Player/GunPivot/GunPoint", "Gun"); }
    static float y(int after) { return at(after, "/Player")["position"][1].get<float>(); }

    static inline ProgramRun run_;
    static inline std::map<std::string, json> dumps_;
};

TEST_F(SandboxRun, TheProgramRunsTheScenario) {
    ASSERT_EQ(run_.exitCode, 0) << run_.out;
}

// At rest on the ledge, whose top is at 6, she stands at 6.715, so her position is 0.715 above her
// feet. A y over 7.0 at the apex therefore puts the feet above 6.285.
TEST_F(SandboxRun, RunsToFullSpeedAndJumpsOntoTheLedge) {
    EXPECT_EQ(ctrl(12)["speedX"], 10) << "full speed ten physics steps after the stick";
    EXPECT_EQ(ctrl(41)["speedY"], 25);
    EXPECT_EQ(ctrl(41)["onfloorNow"], false);
    EXPECT_EQ(ctrl(41)["onfloor"], true) << "the latch outlasts the take-off";
    EXPECT_GT(y(61), 7.0f) << "the apex clears the ledge top at 6 with the feet";
    EXPECT_NEAR(y(73), 6.715f, 0.01f) << "standing on the ledge";
    EXPECT_EQ(ctrl(73)["onfloorNow"], true);
    EXPECT_EQ(ctrl(73)["speedY"], 0);
}

// The magazine holds 10, so 9 and then 8 show one shot spent each time. An angle of -90 points
// right, and below -120 the gun has turned toward the ground. The speed under -5 just before the
// second shot shows that the 0 after it comes from the shot, not from a fall that had barely
// begun.
TEST_F(SandboxRun, ARightShotLeavesTheFallAndADownShotHaltsIt) {
    EXPECT_LT(ctrl(122)["speedY"].get<float>(), 0.0f) << "falling off the ledge";
    EXPECT_EQ(ctrl(122)["gunAngle"], -90);
    EXPECT_EQ(gun(122)["bulletTimer"], 9);
    EXPECT_LT(ctrl(127)["speedY"].get<float>(), -5.0f);
    EXPECT_EQ(ctrl(127)["onfloor"], false);
    EXPECT_LT(ctrl(128)["gunAngle"].get<float>(), -120.0f);
    EXPECT_EQ(gun(128)["bulletTimer"], 8);
    EXPECT_EQ(ctrl(128)["speedY"], 0) << "the fall halts";
    EXPECT_LT(ctrl(129)["speedY"].get<float>(), 0.0f) << "and gravity takes over again";
}

// The same 0.715 above the feet puts the floor's top at 3. The reload runs from 177 to 188, eleven
// steps, and refills in one go: the count is still 0 at 187 and 10 at 188. The bar is visible for
// just that span.
TEST_F(SandboxRun, LandsAndReloadsOverElevenPhysicsSteps) {
    EXPECT_NEAR(y(170), 3.715f, 0.01f) << "on the floor";
    EXPECT_EQ(ctrl(170)["onfloor"], true);
    EXPECT_EQ(gun(176)["bulletTimer"], 0);
    EXPECT_EQ(gun(176)["reBulleting"], false);
    EXPECT_EQ(gun(177)["reBulleting"], true);
    EXPECT_EQ(at(177, "/UI/ReloadBar")["active"], true);
    EXPECT_EQ(gun(187)["bulletTimer"], 0);
    EXPECT_EQ(gun(188)["bulletTimer"], 10);
    EXPECT_EQ(gun(188)["reBulleting"], false);
    EXPECT_EQ(at(188, "/UI/ReloadBar")["active"], false);
}

TEST(SandboxHeadless, TheBotPlaysTheSandboxWithoutARestart) {
    const ProgramRun r = hexgun("headless --scene scene/sandbox.json --seconds 20 --bot play --seed 3");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    // The whole output is parsed as one document, so a headless run must print nothing besides its
    // summary.
    const json summary = json::parse(r.out);
    EXPECT_EQ(summary["restarts"], 0);
    const float x = summary["playerPosition"][0], yPos = summary["playerPosition"][1];
    EXPECT_GT(x, 1.0f);
    EXPECT_LT(x, 143.0f) << "inside the walls of the level";
    EXPECT_GT(yPos, 1.0f) << "inside the level, above its floor of solid rows";
}

} // namespace
} // namespace hex::test
