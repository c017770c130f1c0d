// The browser build reads numbers through strtof/strtod and writes floats through snprintf where
// its library has no floating-point from_chars and to_chars: over the same texts they must read
// what GCC's from_chars reads (value, error, where the reading stopped), and a float must come
// out with the digits of to_chars' shortest form, so scenes, command lines and dumps mean the
// same in both builds.
#include <cmath>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/StdCompat.h"

namespace hex::test {
namespace {

// The name becomes part of the test's name, where googletest accepts letters, digits and
// underscores; text is what both readers parse.
struct NumberText {
    const char* name;
    const char* text;
};

// Two tests share this fixture, so each text is read once as float and once as double.
class FloatReading : public ::testing::TestWithParam<NumberText> {};

// Runs both readers over the same text and compares error, stopping place and value. Both results
// start at -7, a value none of the texts spells, so an untouched result can be recognised.
template <class Float> void expectSameReading(const char* text) {
    const char* end = text + std::strlen(text);
    Float byLibrary = Float(-7), byStrtod = Float(-7);
    const auto library = std::from_chars(text, end, byLibrary);
    const auto fallback = compat::fromCharsByStrtod(text, end, byStrtod);
    EXPECT_EQ(fallback.ec, library.ec);
    // Offsets show partial readings: "2.5px" must stop after 3 characters, and "0x10" after 1,
    // where plain strtod would go on and read 16.
    EXPECT_EQ(fallback.ptr - text, library.ptr - text) << "stopped at another place";
    // NaN is unequal to itself, so the self-comparison sends it to the next branch, where the
    // fallback must be NaN as well.
    if (library.ec == std::errc() && byLibrary == byLibrary) {
        EXPECT_EQ(byStrtod, byLibrary);
        // -0 equals 0 under ==, so the sign needs a check of its own.
        EXPECT_EQ(std::signbit(byStrtod), std::signbit(byLibrary));
    } else if (library.ec == std::errc()) {
        EXPECT_NE(byStrtod, byStrtod) << "not a number";
    } else {
        // This matters for "1e400": strtod returns infinity on overflow, while from_chars leaves
        // its target alone.
        EXPECT_EQ(byStrtod, Float(-7)) << "a failed reading leaves the value alone";
    }
}

TEST_P(FloatReading, StrtofReadsAsFromCharsDoes) {
    expectSameReading<float>(GetParam().text);
}

TEST_P(FloatReading, StrtodReadsAsFromCharsDoes) {
    expectSameReading<double>(GetParam().text);
}

// Several texts sit where the two families differ: strtod by itself skips a leading space, accepts
// a plus sign and reads hexadecimal, and from_chars in its default format does none of these.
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

struct FloatValue {
    const char* name;
    float value;
};

class FloatWriting : public ::testing::TestWithParam<FloatValue> {};

TEST_P(FloatWriting, SnprintfWritesTheShortestDigitsToCharsWrites) {
    const float value = GetParam().value;
    // Neither writer ends its text with a null, so the returned pointers mark where the digits
    // stop.
    char library[32], fallback[32];
    const auto expected = std::to_chars(library, library + sizeof library, value);
    const auto written = compat::toCharsBySnprintf(fallback, fallback + sizeof fallback, value);
    ASSERT_EQ(written.ec, std::errc());
    // The string adds the terminator that strtof and strtod need.
    const std::string text(fallback, written.ptr);
    EXPECT_EQ(std::strtof(text.c_str(), nullptr), value) << text << " reads back as another float";
    // Reading both texts as double compares their digits without caring about notation. As floats,
    // "0.1" and "0.100000001" would be equal; as doubles they differ, so needless digits are
    // noticed.
    EXPECT_EQ(std::strtod(text.c_str(), nullptr),
              std::strtod(std::string(library, expected.ptr).c_str(), nullptr))
        << text << " against " << std::string(library, expected.ptr);
}

// The values reach the edges of the type: 1e-45f is stored as the smallest positive float and
// 1.17549435e-38f is the smallest normal one. 16777215.5f is stored as 16777216, because floats
// there are 1 apart and ties go to even.
INSTANTIATE_TEST_SUITE_P(Values, FloatWriting,
                         ::testing::Values(FloatValue{"physicsStep", 0.02f}, FloatValue{"tenth", 0.1f},
                                           FloatValue{"third", 1.0f / 3.0f}, FloatValue{"negative", -2.75f},
                                           FloatValue{"large", 3.4e38f}, FloatValue{"small", 1.17549435e-38f},
                                           FloatValue{"denormal", 1e-45f},
                                           FloatValue{"nineDigits", 16777215.5f},
                                           FloatValue{"frame", 1.0f / 64.0f},
                                           FloatValue{"negativeZero", -0.0f}),
                         [](const auto& test) { return std::string(test.param.name); });

// 0.125 cannot be written in three characters, so the writer must report the lack of room instead
// of leaving a cut number.
TEST(FloatWritingRoom, ATooSmallBufferIsRefused) {
    char tiny[3];
    EXPECT_EQ(compat::toCharsBySnprintf(tiny, tiny + sizeof tiny, 0.125f).ec, std::errc::value_too_large);
}

} // namespace
} // namespace hex::test
