// The browser build reads numbers through strtof/strtod where its library has no floating-point
// from_chars: over the same texts it must give what GCC's from_chars gives, value, error and
// where the reading stopped, so a scene or a command line means the same in both builds.
#include <cmath>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/StdCompat.h"

namespace hex::test {
namespace {

struct NumberText {
    const char* name;
    const char* text;
};

class FloatReading : public ::testing::TestWithParam<NumberText> {};

template <class Float> void expectSameReading(const char* text) {
    const char* end = text + std::strlen(text);
    Float byLibrary = Float(-7), byStrtod = Float(-7);
    const auto library = std::from_chars(text, end, byLibrary);
    const auto fallback = compat::fromCharsByStrtod(text, end, byStrtod);
    EXPECT_EQ(fallback.ec, library.ec);
    EXPECT_EQ(fallback.ptr - text, library.ptr - text) << "stopped at another place";
    if (library.ec == std::errc() && byLibrary == byLibrary) {
        EXPECT_EQ(byStrtod, byLibrary);
        EXPECT_EQ(std::signbit(byStrtod), std::signbit(byLibrary));
    } else if (library.ec == std::errc()) {
        EXPECT_NE(byStrtod, byStrtod) << "not a number";
    } else {
        EXPECT_EQ(byStrtod, Float(-7)) << "a failed reading leaves the value alone";
    }
}

TEST_P(FloatReading, StrtofReadsAsFromCharsDoes) {
    expectSameReading<float>(GetParam().text);
}

TEST_P(FloatReading, StrtodReadsAsFromCharsDoes) {
    expectSameReading<double>(GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FloatReading,
    ::testing::Values(NumberText{"whole", "42"}, NumberText{"fraction", "0.02"},
                      NumberText{"negative", "-3.5"}, NumberText{"negativeZero", "-0"},
                      NumberText{"exponent", "1.5e3"}, NumberText{"leadingDot", ".5"},
                      NumberText{"trailingText", "2.5px"}, NumberText{"empty", ""}, NumberText{"word", "abc"},
                      NumberText{"leadingSpace", " 1"}, NumberText{"plusSign", "+1"},
                      NumberText{"hexPrefix", "0x10"}, NumberText{"negativeHex", "-0x10"},
                      NumberText{"infinity", "inf"}, NumberText{"notANumber", "nan"},
                      NumberText{"tooLarge", "1e400"}, NumberText{"lonelyMinus", "-"},
                      NumberText{"roundsToNearest", "0.1000000000000000055511151231257827"}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace hex::test
