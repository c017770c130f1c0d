// Where the window opens, from the displays' usable areas and the place remembered from the
// last run: 1280×720 where it fits, else the largest 16:9 window that does; a remembered place
// kept on its display and moved wholly onto it, opened afresh where it no longer fits or its
// display is gone.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/sdl/WindowFit.h"

namespace hex::sdl {

// Failures read as places, not bytes.
void PrintTo(const ScreenRect& r, std::ostream* os) {
    *os << r.x << "," << r.y << " " << r.w << "x" << r.h;
}

namespace {

struct FitCase {
    const char* name;
    std::vector<ScreenRect> displays;
    std::optional<WindowPlace> remembered;
    ScreenRect expected;
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

class WindowFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(WindowFit, OpensWhereItFits) {
    EXPECT_EQ(fitWindow(GetParam().displays, GetParam().remembered), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, WindowFit,
    ::testing::Values(
        FitCase{"FullHdTakesThePreferredSize", {{0, 0, 1920, 1080}}, std::nullopt, {320, 180, 1280, 720}},
        FitCase{
            "SquareScreenGetsTheWidestWindowThatFits", {{0, 0, 900, 900}}, std::nullopt, {45, 222, 810, 455}},
        FitCase{"WideShortScreenIsHeldByItsHeight", {{0, 0, 1600, 720}}, std::nullopt, {224, 36, 1152, 648}},
        FitCase{"PanelsCountOut", {{0, 40, 1366, 728}}, std::nullopt, {101, 76, 1164, 655}},
        FitCase{"TinyScreenStillGetsTheMinimum", {{0, 0, 300, 200}}, std::nullopt, {0, 10, 300, 180}},
        FitCase{"NoDisplayKnown", {}, std::nullopt, {0, 0, 1280, 720}},
        FitCase{"RememberedPlaceIsKept",
                {{0, 0, 1920, 1080}},
                WindowPlace{100, 50, 1000, 600},
                {100, 50, 1000, 600}},
        FitCase{"RememberedOnTheSecondDisplay",
                {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}},
                WindowPlace{2000, 100, 800, 450},
                {2000, 100, 800, 450}},
        FitCase{"DisplayGoneOpensAfreshOnTheFirst",
                {{0, 0, 1920, 1080}},
                WindowPlace{2000, 100, 800, 450},
                {320, 180, 1280, 720}},
        FitCase{"DisplayShrankOpensAfreshOnIt",
                {{0, 0, 1024, 768}},
                WindowPlace{100, 100, 1600, 900},
                {51, 125, 921, 518}},
        FitCase{"HangingOffTheEdgeIsPulledBack",
                {{0, 0, 1920, 1080}},
                WindowPlace{1500, 700, 800, 450},
                {1120, 630, 800, 450}},
        FitCase{"TooSmallIsGrownToTheMinimum",
                {{0, 0, 1920, 1080}},
                WindowPlace{10, 10, 50, 20},
                {10, 10, 320, 180}}),
    [](const auto& c) { return std::string(c.param.name); });

} // namespace
} // namespace hex::sdl
