// The engine's own sine, cosine, arc tangent, arc sine and hypotenuse: their distance in ulps
// from the C library's over sweeps of the inputs the game feeds them (and the awkward ones:
// angles next to a quarter turn, many turns out, tiny angles, far-apart coordinates), the
// C library's answers at zeros, infinities and NaN, and the exact values the game relies on
// (whole quarter turns in degrees, the mirror turn, the facing rule's 0, 90, 120 and 180).
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <ostream>
#include <random>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "foundation/FacingRule.h"
#include "platform/core/ExactMath.h"
#include "platform/core/Transform.h"

namespace hex::test {
namespace {

// Serves both as an edge input and as the direction handed to std::nextafter when the quarter-turn
// inputs step to a neighbouring double.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kSweepPoints = 200000;

// Position on the line of doubles (or floats), so that neighbours differ by one.
std::int64_t ordinal(double v) {
    std::int64_t i;
    std::memcpy(&i, &v, sizeof i);
    return i < 0 ? std::numeric_limits<std::int64_t>::min() - i : i;
}
// The subtraction is done in 32 bits against the 32-bit minimum, because that is where a float's
// sign bit sits; only the result is widened.
std::int64_t ordinal(float v) {
    std::int32_t i;
    std::memcpy(&i, &v, sizeof i);
    return i < 0 ? std::numeric_limits<std::int32_t>::min() - i : i;
}
// Counts the steps between two results of the same precision: 0 means equal, 1 means neighbours. T
// matters, since one float ulp spans 2^29 double ulps, so both arguments must already be in the
// precision being judged.
template <class T> std::int64_t ulpsApart(T a, T b) {
    // Catches +0.0 against -0.0 and equal infinities. The sign of zero is thus invisible to the
    // sweeps, which is why expectSameBits checks it separately.
    if (a == b) return 0;
    // NaN never compares equal, so it gets past the line above. Two NaNs count as agreement, while
    // a single one gives the largest distance, which no bound in the tables can accept.
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b) ? 0 : std::numeric_limits<std::int64_t>::max();
    const std::int64_t d = ordinal(a) - ordinal(b);
    return d < 0 ? -d : d;
}

// Cases print as their names in a failure's message.
template <class Case>
requires requires(Case c) {
    c.name;
}
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// --- One argument --------------------------------------------------------------------------

struct Unary {
    // Becomes part of the generated test name, so it must hold only characters GoogleTest accepts
    // there and be unique within a suite.
    const char* name;
    // Both at the input, as ulps of the function's own precision.
    std::int64_t (*ulps)(double x);
    // Largest distance accepted, inclusive: 1 lets a result be the library's value or either of
    // its neighbours.
    std::int64_t bound;
};

// Both functions are template arguments, so each instantiation is a plain function whose address
// fits Unary::ulps. The parameter type double also picks the right overload of exact::sin and its
// siblings.
template <double (*Ours)(double), double (*Theirs)(double)> std::int64_t doubleUlps(double x) {
    return ulpsApart(Ours(x), Theirs(x));
}
template <float (*Ours)(float), float (*Theirs)(float)> std::int64_t floatUlps(double x) {
    // Narrowed once, before either call, so both functions see the same float. The rounding of the
    // drawn double is then no part of the measured distance.
    const float f = static_cast<float>(x);
    return ulpsApart(Ours(f), Theirs(f));
}
// std::sin is overloaded and the standard does not promise that its address can be taken, so these
// wrappers give the templates one plain function per precision.
double libSin(double x) {
    return std::sin(x);
}
double libCos(double x) {
    return std::cos(x);
}
double libAsin(double x) {
    return std::asin(x);
}
// The float argument selects the float overload of std::sin, so the reference is computed and
// rounded in single precision.
float libSinF(float x) {
    return std::sin(x);
}
float libCosF(float x) {
    return std::cos(x);
}
float libAsinF(float x) {
    return std::asin(x);
}

// The bare name exact::sin is resolved by the template's parameter type: the same spelling means
// the double version under doubleUlps and the float version under floatUlps.
const Unary kSin{"Sin", doubleUlps<exact::sin, libSin>, 1};
const Unary kCos{"Cos", doubleUlps<exact::cos, libCos>, 1};
const Unary kSinF{"SinF", floatUlps<exact::sin, libSinF>, 1};
const Unary kCosF{"CosF", floatUlps<exact::cos, libCosF>, 1};
// The arc sine goes through the arc tangent and a square root: two roundings on the way.
const Unary kAsin{"Asin", doubleUlps<exact::asin, libAsin>, 2};
const Unary kAsinF{"AsinF", floatUlps<exact::asin, libAsinF>, 1};

// A named way to draw one input. The draw function takes the generator by reference and keeps no
// state, so the test's seed alone decides the sequence.
struct Inputs {
    const char* name;
    double (*draw)(std::mt19937_64& rng);
};

double within(std::mt19937_64& rng, double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
}

const Inputs kAngles{"AroundAWholeTurn", [](std::mt19937_64& g) { return within(g, -7.0, 7.0); }};
// Covers about 159,000 turns either way, where the multiple of pi/2 to be taken off is large and
// an error in the reduction grows with it.
const Inputs kManyTurns{"ManyTurnsOut", [](std::mt19937_64& g) { return within(g, -1e6, 1e6); }};
// Where x - n*pi/2 cancels most of its digits: the hard case of the reduction.
const Inputs kQuarterTurns{"NextToAQuarterTurn", [](std::mt19937_64& g) {
                               // A whole number of quarter turns, up to 600,000 either way, which
                               // puts the angle at about 942,000 radians at most, inside the span
                               // of the many-turns sweep.
                               const double n = std::floor(within(g, -6e5, 6e5));
                               // Moves one double off the rounded multiple, up or down by a random
                               // bit. For the float functions that step vanishes in the narrowing,
                               // and they get the float nearest the multiple instead.
                               return std::nextafter(n * (std::numbers::pi / 2), g() & 1 ? kInf : -kInf);
                           }};
const Inputs kTiny{"TinyAngles", [](std::mt19937_64& g) {
                       // The exponent is drawn as well, from 0 down to -63, so every scale of
                       // smallness gets its share. A uniform draw over -1 to 1 would put almost
                       // none of its 200,000 points below a millionth.
                       return std::ldexp(within(g, -1.0, 1.0), -static_cast<int>(g() % 64));
                   }};
const Inputs kUnit{"AcrossMinusOneToOne", [](std::mt19937_64& g) { return within(g, -1.0, 1.0); }};
const Inputs kNearOne{"NextToOne", [](std::mt19937_64& g) {
                          // The distance from 1 shrinks by up to 2^-49, crowding points where the
                          // arc sine's slope grows without limit. The scaled draw stays below 1,
                          // so the magnitude stays above 0 and never exceeds 1, inside the
                          // function's domain; the second draw only lends its sign.
                          return std::copysign(
                              1.0 - std::ldexp(within(g, 0.0, 1.0), -static_cast<int>(g() % 50)),
                              within(g, -1.0, 1.0));
                      }};

class OneArgument : public ::testing::TestWithParam<std::tuple<Unary, Inputs>> {};

// Reduces a whole sweep to its worst input and makes one assertion at the end, so a bad function
// yields one message rather than thousands.
TEST_P(OneArgument, StaysWithinItsUlpBoundOfTheCLibrary) {
    const auto& [function, inputs] = GetParam();
    // The fixed seed gives each case the same sequence on every run, so a reported failure can be
    // repeated.
    std::mt19937_64 rng(12345);
    std::int64_t worst = 0;
    double worstAt = 0.0;
    for (int i = 0; i < kSweepPoints; ++i) {
        const double x = inputs.draw(rng);
        // The strict comparison keeps the first input that reaches the worst distance.
        if (const std::int64_t u = function.ulps(x); u > worst) {
            worst = u;
            worstAt = x;
        }
    }
    // std::hexfloat prints every bit of the input, so the failing value can be pasted back
    // exactly; a default decimal print would round it.
    EXPECT_LE(worst, function.bound) << "at " << std::hexfloat << worstAt;
}

// Joins function and input names, as in Sin_TinyAngles, which keeps each pair of the combined
// tables distinct.
std::string caseName(const ::testing::TestParamInfo<std::tuple<Unary, Inputs>>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

// Four functions by four input sets, sixteen tests. Angles of any size are allowed here, unlike in
// the arc sine group below.
INSTANTIATE_TEST_SUITE_P(Turns, OneArgument,
                         ::testing::Combine(::testing::Values(kSin, kCos, kSinF, kCosF),
                                            ::testing::Values(kAngles, kManyTurns, kQuarterTurns, kTiny)),
                         caseName);
// The input sets here stay within -1 to 1. Outside that range both sides would answer NaN, which
// ulpsApart counts as equal, and the points would test nothing.
INSTANTIATE_TEST_SUITE_P(Sines, OneArgument,
                         ::testing::Combine(::testing::Values(kAsin, kAsinF),
                                            ::testing::Values(kUnit, kNearOne, kTiny)),
                         caseName);

// --- Two arguments -------------------------------------------------------------------------

struct Binary {
    const char* name;
    // Takes y before x, the order of std::atan2. The hypotenuse is symmetric, so it can share the
    // signature.
    std::int64_t (*ulps)(double y, double x);
    std::int64_t bound;
};

const Binary kAtan2{"Atan2",
                    [](double y, double x) { return ulpsApart(exact::atan2(y, x), std::atan2(y, x)); }, 1};
const Binary kAtan2F{"Atan2F",
                     [](double y, double x) {
                         // Narrowed before both calls, as in floatUlps, so the library and the
                         // engine work from identical coordinates.
                         const float fy = static_cast<float>(y), fx = static_cast<float>(x);
                         return ulpsApart(exact::atan2(fy, fx), std::atan2(fy, fx));
                     },
                     1};
const Binary kHypotF{"HypotF",
                     [](double y, double x) {
                         const float fy = static_cast<float>(y), fx = static_cast<float>(x);
                         return ulpsApart(exact::hypot(fy, fx), std::hypot(fy, fx));
                     },
                     1};

struct Points {
    const char* name;
    double (*scaleOfY)(std::mt19937_64& rng); // y is drawn like x, then scaled
};

// The factor 1 leaves y in the same range as x, giving directions all around the circle.
const Points kSquare{"AroundTheOrigin", [](std::mt19937_64&) { return 1.0; }};
// Steep and flat directions: one coordinate up to 2^30 times the other (floats keep them apart).
const Points kFarApart{"OneCoordinateFarLarger",
                       [](std::mt19937_64& g) { return std::ldexp(1.0, static_cast<int>(g() % 61) - 30); }};

class TwoArguments : public ::testing::TestWithParam<std::tuple<Binary, Points>> {};

// The same worst-case search as for one argument, but both coordinates are kept, since neither
// alone reproduces a failure.
TEST_P(TwoArguments, StaysWithinItsUlpBoundOfTheCLibrary) {
    const auto& [function, points] = GetParam();
    std::mt19937_64 rng(777);
    std::int64_t worst = 0;
    double worstY = 0.0, worstX = 0.0;
    for (int i = 0; i < kSweepPoints; ++i) {
        const double x = within(rng, -20.0, 20.0);
        const double y = within(rng, -20.0, 20.0) * points.scaleOfY(rng);
        if (const std::int64_t u = function.ulps(y, x); u > worst) {
            worst = u;
            worstY = y;
            worstX = x;
        }
    }
    EXPECT_LE(worst, function.bound) << "at y " << std::hexfloat << worstY << ", x " << worstX;
}

INSTANTIATE_TEST_SUITE_P(Planes, TwoArguments,
                         ::testing::Combine(::testing::Values(kAtan2, kAtan2F, kHypotF),
                                            ::testing::Values(kSquare, kFarApart)),
                         [](const auto& test) {
                             return std::string(std::get<0>(test.param).name) + "_" +
                                    std::get<1>(test.param).name;
                         });

// --- Zeros, infinities, NaN ----------------------------------------------------------------

// Exactly the C library's answer, sign of zero included; NaN for NaN.
void expectSameBits(double ours, double theirs, const std::string& what) {
    // NaN equals nothing, itself included, so it needs its own test; its sign and payload are not
    // compared.
    if (std::isnan(theirs)) {
        EXPECT_TRUE(std::isnan(ours)) << what << " gave " << ours;
        return;
    }
    EXPECT_EQ(ours, theirs) << what;
    // EXPECT_EQ accepts -0.0 for +0.0, so only this line tells them apart.
    EXPECT_EQ(std::signbit(ours), std::signbit(theirs)) << what << ": the sign of zero";
}

TEST(EdgeValues, MatchTheCLibraryToTheBit) {
    // 1e-310 lies below the smallest normal double, so it exercises subnormal inputs, which a
    // routine that flushes or squares them would lose.
    for (const double x : {0.0, -0.0, kInf, -kInf, kNaN, 1e-310, -1e-310}) {
        expectSameBits(exact::sin(x), std::sin(x), "sin " + std::to_string(x));
        expectSameBits(exact::cos(x), std::cos(x), "cos " + std::to_string(x));
    }
    // 1.0000001, -2 and infinity lie outside the arc sine's domain and must give NaN, while
    // exactly 1 and -1 must still give a quarter turn.
    for (const double x : {0.0, -0.0, 1.0, -1.0, 1.0000001, -2.0, kInf, kNaN})
        expectSameBits(exact::asin(x), std::asin(x), "asin " + std::to_string(x));
    const double sides[] = {0.0, -0.0, 1.0, -1.0, 1e-310, kInf, -kInf, kNaN};
    // All 64 ordered pairs matter because atan2 reads the signs of zeros: atan2(0, 0) is 0, but
    // atan2(0, -0.0) is pi.
    for (const double y : sides)
        for (const double x : sides) {
            const std::string at = " (" + std::to_string(y) + ", " + std::to_string(x) + ")";
            expectSameBits(exact::atan2(y, x), std::atan2(y, x), "atan2" + at);
            // 1e-310 is too small for a float and becomes zero here, so for the hypotenuse it
            // repeats the zero cases. An infinite side gives infinity even beside a NaN, as the C
            // library does.
            const float fy = static_cast<float>(y), fx = static_cast<float>(x);
            expectSameBits(exact::hypot(fy, fx), std::hypot(fy, fx), "hypot" + at);
        }
}

// --- What the game relies on ---------------------------------------------------------------

struct DegreesCase {
    const char* name;
    double degrees;
    double sin, cos;
};

class WholeQuarterTurns : public ::testing::TestWithParam<DegreesCase> {};

// The comparison is exact because working through radians would leave a residue: the sine of the
// double nearest pi is about 1.2e-16, not 0.
TEST_P(WholeQuarterTurns, ComeOutExactlyWithoutASignedZero) {
    const DegreesCase& c = GetParam();
    const exact::SinCos sc = exact::sinCosDegrees(c.degrees);
    EXPECT_EQ(sc.sin, c.sin);
    EXPECT_EQ(sc.cos, c.cos);
    // The equality above passes for -0.0 as well, so a zero with its sign bit set is refused here;
    // the MinusZero row asks for +0.0 even from a negative zero input.
    EXPECT_FALSE(sc.sin == 0.0 && std::signbit(sc.sin));
    EXPECT_FALSE(sc.cos == 0.0 && std::signbit(sc.cos));
}

// 810 is two turns plus 90, so it must match Quarter. 360e6 + 180 is a whole number that a double
// holds exactly, so it must match Half with no tolerance.
INSTANTIATE_TEST_SUITE_P(Degrees, WholeQuarterTurns,
                         ::testing::Values(DegreesCase{"None", 0, 0, 1}, DegreesCase{"MinusZero", -0.0, 0, 1},
                                           DegreesCase{"Quarter", 90, 1, 0}, DegreesCase{"Half", 180, 0, -1},
                                           DegreesCase{"ThreeQuarters", 270, -1, 0},
                                           DegreesCase{"Whole", 360, 0, 1},
                                           DegreesCase{"MinusQuarter", -90, -1, 0},
                                           DegreesCase{"MinusHalf", -180, 0, -1},
                                           DegreesCase{"MinusThreeQuarters", -270, 1, 0},
                                           DegreesCase{"TwoTurnsAndAQuarter", 810, 1, 0},
                                           DegreesCase{"AMillionTurnsAndAHalf", 360e6 + 180, 0, -1}),
                         [](const auto& test) { return std::string(test.param.name); });

// Measures absolute error, not ulps: near a zero of sine or cosine the rounding of the radians
// alone would amount to a great many ulps of the tiny result.
TEST(DegreesBetweenQuarterTurns, AgreeWithTheCLibraryInRadians) {
    std::mt19937_64 rng(99);
    double worst = 0.0;
    for (int i = 0; i < kSweepPoints; ++i) {
        const double d = within(rng, -720.0, 720.0);
        const exact::SinCos sc = exact::sinCosDegrees(d);
        const double r = d * (std::numbers::pi / 180.0);
        worst = std::max({worst, std::abs(sc.sin - std::sin(r)), std::abs(sc.cos - std::cos(r))});
    }
    // The conversion to radians for the library rounds, by up to half an ulp of 4pi (9e-16).
    EXPECT_LT(worst, 2e-15);
    // Doubles just below 0.5 are about 5.6e-17 apart and those above 1.1e-16, so this admits 0.5
    // or its lower neighbour and nothing else.
    EXPECT_NEAR(exact::sinCosDegrees(30).sin, 0.5, 1e-16);
    // Near 0.707 doubles are 1.1e-16 apart, so this tolerance amounts to equality.
    EXPECT_NEAR(exact::sinCosDegrees(-45).cos, std::sqrt(0.5), 1e-16);
    EXPECT_TRUE(std::isnan(exact::sinCosDegrees(kInf).sin) && std::isnan(exact::sinCosDegrees(kNaN).cos));
}

struct TurnCase {
    const char* name;
    // Degrees about x, y and z, handed to eulerDegrees as they stand.
    glm::vec3 euler;
    glm::quat exactly; // (w, x, y, z)
};

class ExactTurns : public ::testing::TestWithParam<TurnCase> {};

// A mirrored picture (half a turn about y) used to carry a w of -4e-8, which leaked into its
// world axes and, through them, into everything placed from them.
TEST_P(ExactTurns, HalfAndWholeTurnsHaveNoStrayDigits) {
    const TurnCase& c = GetParam();
    const glm::quat q = eulerDegrees(c.euler);
    // Goes by glm's index, which in its default layout runs x, y, z, w although the constructor
    // takes w first. The comparison is exact, except that -0 passes for 0.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(q[i], c.exactly[i]) << "component " << i;
}

// A quaternion holds the cosine and sine of half the angle. MirrorY: 180 halves to 90, so w is 0
// and y is 1. WholeTurnZ: 360 halves to 180, so w is -1, the same orientation as None but with the
// sign kept. QuarterTurnZ: 45 gives the square root of 0.5 twice, and AimRight turns the other way
// and negates z.
INSTANTIATE_TEST_SUITE_P(Turns, ExactTurns,
                         ::testing::Values(TurnCase{"None", {0, 0, 0}, glm::quat(1, 0, 0, 0)},
                                           TurnCase{"MirrorY", {0, 180, 0}, glm::quat(0, 0, 1, 0)},
                                           TurnCase{"HalfTurnZ", {0, 0, 180}, glm::quat(0, 0, 0, 1)},
                                           TurnCase{"WholeTurnZ", {0, 0, 360}, glm::quat(-1, 0, 0, 0)},
                                           TurnCase{"QuarterTurnZ",
                                                    {0, 0, 90},
                                                    glm::quat(static_cast<float>(std::sqrt(0.5)), 0, 0,
                                                              static_cast<float>(std::sqrt(0.5)))},
                                           TurnCase{"AimRight",
                                                    {0, 0, -90},
                                                    glm::quat(static_cast<float>(std::sqrt(0.5)), 0, 0,
                                                              -static_cast<float>(std::sqrt(0.5)))}),
                         [](const auto& test) { return std::string(test.param.name); });

struct FacingCase {
    const char* name;
    double degreesFromUp; // toward the right
    float expected;
};

class FacingPoints : public ::testing::TestWithParam<FacingCase> {};

// The witch's recoil acts within 60 degrees of straight down: 120 itself must read 120, not a
// neighbour of it, and the axes must read their whole degrees.
TEST_P(FacingPoints, ReadTheirWholeDegrees) {
    const FacingCase& c = GetParam();
    const double r = c.degreesFromUp * std::numbers::pi / 180.0;
    // Sine goes to x and cosine to y because the angle is measured from up: 0 gives (0, 1), and
    // 120 gives about (0.866, -0.5). At 90 and 180 one coordinate is a tiny residue rather than
    // zero, and the reading must still be whole.
    const glm::vec2 toward(static_cast<float>(std::sin(r)), static_cast<float>(std::cos(r)));
    // Pins the sign rule from both sides: a point on the right with true reads negative, and its
    // mirror image with false reads positive, with the same size. At 0 the expected -0 equals 0.
    EXPECT_EQ(facingDegrees(toward, true), -c.expected);
    EXPECT_EQ(facingDegrees({-toward.x, toward.y}, false), c.expected);
}

// Expected values are floats compared exactly, so an angle added here must be one whose float
// coordinates still read back to the whole degree.
INSTANTIATE_TEST_SUITE_P(Directions, FacingPoints,
                         ::testing::Values(FacingCase{"Up", 0, 0.0f}, FacingCase{"Level", 90, 90.0f},
                                           FacingCase{"Sixty", 60, 60.0f},
                                           FacingCase{"OneTwenty", 120, 120.0f},
                                           FacingCase{"Down", 180, 180.0f}),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace hex::test
