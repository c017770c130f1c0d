// The command line: a headless run's length is checked before anything runs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace hex::test {
namespace {

using ::testing::HasSubstr;

// --seconds 3e38 used to run a negative number of frames, print it and exit 0.
TEST(CommandLine, AHeadlessRunLongerThanTheFrameCountersHoldIsRefused) {
    try {
        parseCommandLine({"headless", "--seconds", "3e38"});
        FAIL() << "no error";
    } catch (const UsageError& e) {
        EXPECT_THAT(e.what(), HasSubstr("--seconds / --frame-time asks for"));
    }
    EXPECT_EQ(parseCommandLine({"headless", "--seconds", "36000"}).headless.seconds, 36000.0f)
        << "ten hours, the soak's length, still runs";
}

} // namespace
} // namespace hex::test
