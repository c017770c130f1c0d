// The headless game on a machine without its surroundings: an asset folder that is empty or not
// there at all (no art, no animations), a working folder it may not write to. Each run plays to
// its end, exits 0 and says what it lacks once, even over several runs in one process.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/Program.h"
#include "tests/support/TempDir.h"

namespace hex::test {
namespace {

using ::testing::HasSubstr;

struct Surroundings {
    const char* name;
    // Prepares the folder; returns the asset folder to point HEXGUN_ASSETS at (empty: the build's).
    std::function<std::filesystem::path(const TempDir&)> prepare;
    const char* said; // nullptr: nothing to say
};

class HeadlessSurroundings : public ::testing::TestWithParam<Surroundings> {
protected:
    void SetUp() override {
        if (const char* old = std::getenv("HEXGUN_ASSETS")) saved_ = old;
    }
    void TearDown() override {
        if (saved_)
            setenv("HEXGUN_ASSETS", saved_->c_str(), 1);
        else
            unsetenv("HEXGUN_ASSETS");
        std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    }
    TempDir dir;

private:
    std::optional<std::string> saved_;
};

TEST_P(HeadlessSurroundings, TheRunsGoOnAndTheLackIsSaidOnce) {
    const std::filesystem::path assets = GetParam().prepare(dir);
    if (!assets.empty()) setenv("HEXGUN_ASSETS", assets.c_str(), 1);
    const ProgramRun run = runHexgun("headless --seconds 2 --runs 2", dir.path().string());
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_THAT(run.out, HasSubstr(R"("mode":"balance")")) << "both runs and the report";
    std::size_t lines = 0;
    for (auto at = run.out.find("hexgun: "); at != std::string::npos; at = run.out.find("hexgun: ", at + 1))
        ++lines;
    if (!GetParam().said) {
        EXPECT_EQ(lines, 0u) << run.out;
        return;
    }
    EXPECT_EQ(lines, 1u) << run.out;
    EXPECT_THAT(run.out, HasSubstr(GetParam().said));
    EXPECT_THAT(run.out, HasSubstr((assets / "sprites" / "sprites.json").generic_string()));
}

INSTANTIATE_TEST_SUITE_P(
    Machines, HeadlessSurroundings,
    ::testing::Values(Surroundings{"AnEmptyAssetFolder",
                                   [](const TempDir& d) {
                                       std::filesystem::create_directories(d.path() / "assets");
                                       return d.path() / "assets";
                                   },
                                   "no sprite manifest"},
                      Surroundings{"NoAssetFolder", [](const TempDir& d) { return d.path() / "gone"; },
                                   "no sprite manifest"},
                      Surroundings{"AWorkingFolderItMayNotWriteTo",
                                   [](const TempDir& d) {
                                       std::filesystem::permissions(d.path(),
                                                                    std::filesystem::perms::owner_read |
                                                                        std::filesystem::perms::owner_exec);
                                       return std::filesystem::path();
                                   },
                                   nullptr}),
    [](const auto& c) { return std::string(c.param.name); });

} // namespace
} // namespace hex::test
