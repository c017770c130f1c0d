// The command line: a headless run's length and its list of picture times are checked before
// anything runs, and each timed picture gets a file of its own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace hex::test {
namespace {

using ::testing::HasSubstr;

// --seconds 3e38 used to run a negative number of frames, print it and exit 0.
TEST(CommandLine, AHeadlessRunLongerThanTheFrameCountersHoldIsRefused) {
    try {
        // 3e38 still fits a float, whose largest value is about 3.4e38, so it reads as a finite
        // number; what gets refused is the frame count that follows from it and the frame time.
        parseCommandLine({"headless", "--seconds", "3e38"});
        // FAIL returns from the test at once, so a call that accepts the length cannot pass
        // unnoticed by skipping the catch block.
        FAIL() << "no error";
    } catch (const UsageError& e) {
        EXPECT_THAT(e.what(), HasSubstr("--seconds / --frame-time asks for"));
    }
    EXPECT_EQ(parseCommandLine({"headless", "--seconds", "36000"}).headless.seconds, 36000.0f)
        << "ten hours, the soak's length, still runs";
}

TEST(CommandLine, ScreenshotTimesAreReadInTheirOrder) {
    const Command c = parseCommandLine(
        {"headless", "--seconds", "600", "--screenshot", "shot.png", "--screenshot-at", "0,2.5,120,600"});
    // The last time equals the run's length and is accepted: 600 fits a 600 s run, while 301 in a
    // 300 s run is refused below. Comparing floats exactly works because all four values are exact
    // in binary.
    EXPECT_EQ(c.headless.screenshotAt, (std::vector<float>{0.0f, 2.5f, 120.0f, 600.0f}));
}

struct BadShotList {
    const char* name;
    std::vector<std::string> args;
    const char* says; // the part of the message that names the fault
};

class CommandLineShotList : public ::testing::TestWithParam<BadShotList> {};

TEST_P(CommandLineShotList, IsAUsageErrorNamingTheArgument) {
    // Every case extends the same 300 s run. Its arguments go at the end, so NoValue really leaves
    // --screenshot-at as the last word, and 301 is the only finite time past the end.
    std::vector<std::string> args = {"headless", "--seconds", "300"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    try {
        parseCommandLine(args);
        FAIL() << "no error";
    } catch (const UsageError& e) {
        EXPECT_THAT(e.what(), HasSubstr("--screenshot-at"));
        EXPECT_THAT(e.what(), HasSubstr(GetParam().says));
    }
}

const BadShotList kBadShotLists[] = {
    {"NotANumber", {"--screenshot", "s.png", "--screenshot-at", "0,soon"}, "\"soon\" is not a number"},
    {"Negative", {"--screenshot", "s.png", "--screenshot-at", "-5"}, "\"-5\" is not a number"},
    {"EmptyItem", {"--screenshot", "s.png", "--screenshot-at", "10,,20"}, "\"\" is not a number"},
    {"TrailingComma", {"--screenshot", "s.png", "--screenshot-at", "10,"}, "\"\" is not a number"},
    {"Infinite", {"--screenshot", "s.png", "--screenshot-at", "inf"}, "\"inf\" is not a number"},
    {"OutOfOrder", {"--screenshot", "s.png", "--screenshot-at", "120,60"}, "\"60\" does not come"},
    // Both would be shot_0012.png.
    {"SameSecond", {"--screenshot", "s.png", "--screenshot-at", "12,12.5"}, "\"12.5\" does not come"},
    {"PastTheEnd", {"--screenshot", "s.png", "--screenshot-at", "0,301"}, "past the run's end"},
    {"NoFileToNameThem", {"--screenshot-at", "0,60"}, "needs --screenshot"},
    {"NoValue", {"--screenshot", "s.png", "--screenshot-at"}, "expects a value"},
};
// The case names become part of the test names, so each must be unique within its list and keep to
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Headless, CommandLineShotList, ::testing::ValuesIn(kBadShotLists),
                         [](const auto& test) { return std::string(test.param.name); });

struct ShotName {
    const char* name;
    const char* base;
    float seconds;
    const char* file;
};

class TimedShotName : public ::testing::TestWithParam<ShotName> {};

TEST_P(TimedShotName, PutsTheWholeSecondsBeforeTheExtension) {
    EXPECT_EQ(timedShotPath(GetParam().base, GetParam().seconds).string(), GetParam().file);
}

// Seconds are cut, not rounded, and padded with zeros to at least four digits: 59.9 gives 0059,
// while 12345 keeps all five. A base without an extension gets the suffix at its very end.
const ShotName kShotNames[] = {
    {"Start", "shots/shot.png", 0.0f, "shots/shot_0000.png"},
    {"Minutes", "shots/shot.png", 120.0f, "shots/shot_0120.png"},
    {"FractionDropped", "shot.png", 59.9f, "shot_0059.png"},
    {"PastFourDigits", "/tmp/run.png", 12345.0f, "/tmp/run_12345.png"},
    {"NoExtension", "shots/shot", 7.0f, "shots/shot_0007"},
};
INSTANTIATE_TEST_SUITE_P(Headless, TimedShotName, ::testing::ValuesIn(kShotNames),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace hex::test
