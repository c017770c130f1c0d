// The game run by a user who may write nowhere: a working folder and a settings folder it cannot
// write to, asked to record and take a picture there. Tests run as root, whom file modes do not
// stop, so the game is started as the unprivileged user "nobody" (setpriv); where the tests do
// not run as root, setpriv is missing or nobody cannot read the game, the test is skipped. Each
// run plays on, says once what it could not write, and ends as it would anywhere: a recording
// that cannot be written is no fault (exit 0), a picture that cannot be written is (exit 1,
// naming it), and the window's settings are kept for the session only.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/Program.h"
#include "tests/support/TempDir.h"

namespace hex::test {
namespace {

using ::testing::HasSubstr;

constexpr const char* kNobody = "setpriv --reuid=65534 --regid=65534 --clear-groups";

std::string sandbox() {
    return std::string(HEXGUN_SOURCE_DIR) + "/scene/sandbox.json";
}

std::size_t timesSaid(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

struct ReadOnlyCase {
    const char* name;
    bool drawn;       // needs the SDL backends (a picture, a window)
    bool window;      // played in a window on SDL's dummy drivers, stopped by Ctrl+C after a while
    const char* args; // in the folder; {scene} is the sandbox
    int exitCode;
    std::vector<const char*> said; // each said exactly once
    const char* ranOn;             // output that shows the run went on past what it lacked, if any
};

class ReadOnlyFolder : public ::testing::TestWithParam<ReadOnlyCase> {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "not root: the folder's modes stop writes already";
        if (runCommand(std::string(kNobody) + " true").exitCode != 0)
            GTEST_SKIP() << "setpriv cannot run a command as nobody here";
        for (const std::string& needed : {std::string(HEXGUN_EXE), sandbox(), std::string(HEXGUN_ASSET_DIR)})
            if (runCommand(std::string(kNobody) + " test -r " + needed).exitCode != 0)
                GTEST_SKIP() << "nobody cannot read " << needed;
        if (GetParam().drawn && !HEXGUN_WITH_SDL_BACKENDS) GTEST_SKIP() << "this build draws nothing";
        // Made by root with the usual modes: nobody may read and enter it but not write in it,
        // nor make the home and settings folders named below it.
        ASSERT_NE(runCommand(std::string(kNobody) + " touch " + (dir.path() / "probe").string()).exitCode, 0)
            << "nobody can write in " << dir.path();
    }

    ProgramRun play() const {
        std::string args = GetParam().args;
        args.replace(args.find("{scene}"), 7, sandbox());
        const std::string home = (dir.path() / "home").string();
        std::string command = "cd " + dir.path().string() + " && " + kNobody + " env HOME=" + home +
                              " XDG_CONFIG_HOME=" + home + "/.config ";
        if (GetParam().window)
            command += "DISPLAY=:0 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software "
                       "timeout --preserve-status -s INT 4 ";
        return runCommand(command + HEXGUN_EXE + " " + args);
    }

    TempDir dir;
};

TEST_P(ReadOnlyFolder, TheRunGoesOnAndSaysOnceWhatItCouldNotWrite) {
    const ProgramRun run = play();
    EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.out;
    for (const char* what : GetParam().said)
        EXPECT_EQ(timesSaid(run.out, what), 1u) << what << "\n" << run.out;
    EXPECT_EQ(timesSaid(run.out, "hexgun: "), GetParam().said.size()) << "nothing else is said\n" << run.out;
    if (GetParam().ranOn) {
        EXPECT_THAT(run.out, HasSubstr(GetParam().ranOn));
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "nothing was written";
}

INSTANTIATE_TEST_SUITE_P(
    Writes, ReadOnlyFolder,
    ::testing::Values(
        ReadOnlyCase{
            "ARecording",
            false,
            false,
            "headless --seconds 2 --scene {scene} --record run.rec",
            0,
            {"cannot write the recording \"run.rec\" (Permission denied); running on without recording"},
            R"("frames":120)"},
        // The picture is taken at the end, and failing it fails the run: the summary is not printed.
        ReadOnlyCase{"ARecordingAndAPicture",
                     true,
                     false,
                     "headless --seconds 2 --scene {scene} --record run.rec --screenshot shot.png",
                     1,
                     {"cannot write the recording \"run.rec\"", "cannot write the screenshot \"shot.png\""},
                     R"({"frame":100,)"},
        // Still playing when Ctrl+C came: it quits as asked, with the settings it could not keep.
        ReadOnlyCase{"TheSettingsOfAWindowedGame",
                     true,
                     true,
                     "--scene {scene}",
                     0,
                     {"cannot save the settings: cannot make the folder"},
                     nullptr}),
    [](const auto& c) { return std::string(c.param.name); });

} // namespace
} // namespace hex::test
