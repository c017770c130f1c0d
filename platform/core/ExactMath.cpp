#include "platform/core/ExactMath.h"

#include <initializer_list>
#include <limits>

namespace hex::exact {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = 3.14159265358979311600e+00;
// pi less its nearest double, for the arc tangent's half turns.
constexpr double kPiTail = 1.22464679914735317720e-16;
constexpr double kHalfPi = 1.57079632679489655800e+00;
constexpr double kQuarterPi = 7.85398163397448278999e-01;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
constexpr double kRadiansPerDegree = 1.74532925199432954744e-02;

// pi/2 in pieces of 33 bits, each with the rest of pi/2 after it: a whole number n of
// quarter turns below 2^20 times a piece is exact, so x - n*pi/2 keeps its digits even where
// x lies close to a multiple of pi/2 (the reduction of Cody and Waite).
constexpr double kPio2Piece1 = 1.57079632673412561417e+00, kPio2Rest1 = 6.07710050650619224932e-11;
constexpr double kPio2Piece2 = 6.07710050630396597660e-11, kPio2Rest2 = 2.02226624879595063154e-21;
constexpr double kPio2Piece3 = 2.02226624871116645580e-21, kPio2Rest3 = 8.47842766036889956997e-32;

// Minimax polynomials on [-pi/4, pi/4] (the classic freely published ones): sin(x) =
// x + x^3 (S1 + x^2 (S2 + ...)), cos(x) = 1 - x^2/2 + x^4 (C1 + x^2 (C2 + ...)), each below
// an ulp over the interval. `tail` is the part of the reduced angle a double could not hold.
double kernelSin(double x, double tail) {
    constexpr double S1 = -1.66666666666666324348e-01, S2 = 8.33333333332248946124e-03,
                     S3 = -1.98412698298579493134e-04, S4 = 2.75573137070700676789e-06,
                     S5 = -2.50507602534068634195e-08, S6 = 1.58969099521155010221e-10;
    const double z = x * x;
    const double v = z * x;
    const double r = S2 + z * (S3 + z * (S4 + z * (S5 + z * S6)));
    return x - ((z * (0.5 * tail - v * r) - tail) - v * S1);
}

double kernelCos(double x, double tail) {
    constexpr double C1 = 4.16666666666666019037e-02, C2 = -1.38888888888741095749e-03,
                     C3 = 2.48015872894767294178e-05, C4 = -2.75573143513906633035e-07,
                     C5 = 2.08757232129817482790e-09, C6 = -1.13596475577881948265e-11;
    const double z = x * x;
    const double r = z * (C1 + z * (C2 + z * (C3 + z * (C4 + z * (C5 + z * C6)))));
    const double halfZ = 0.5 * z;
    const double w = 1.0 - halfZ;
    return w + (((1.0 - w) - halfZ) + (z * r - x * tail));
}

// x as n quarter turns plus head + tail, |head + tail| <= pi/4 (a little more far out).
struct Reduced {
    int quadrant; // n mod 4
    double head, tail;
};

// Whether the difference y of x and a multiple of pi/2 lost more than `bits` leading digits
// to cancellation, so that the next piece of pi/2 is needed.
bool cancelled(double x, double y, int bits) {
    return y == 0.0 || std::ilogb(x) - std::ilogb(y) > bits;
}

Reduced reduce(double x) {
    if (std::fabs(x) <= kQuarterPi) return {0, x, 0.0};
    const double n = std::floor(x * kTwoOverPi + 0.5);
    double r = x - n * kPio2Piece1; // exact
    double w = n * kPio2Rest1;
    double head = r - w;
    // The first piece leaves 85 good bits, the second 118, the third 151.
    struct Round {
        double piece, rest;
        int cancelledBits;
    };
    for (const Round& round : {Round{kPio2Piece2, kPio2Rest2, 16}, Round{kPio2Piece3, kPio2Rest3, 49}}) {
        if (!cancelled(x, head, round.cancelledBits)) break;
        const double t = r;
        w = n * round.piece;
        r = t - w;
        w = n * round.rest - ((t - r) - w); // what the subtraction rounded away, less the rest
        head = r - w;
    }
    const double quarter = std::fmod(n, 4.0);
    return {static_cast<int>(quarter < 0.0 ? quarter + 4.0 : quarter), head, (r - head) - w};
}

// Arc tangent of 0 <= x <= 2^64 (fdlibm's split of the range at 7/16, 11/16, 19/16 and 39/16 about
// the points 0.5, 1, 1.5 and infinity, then one odd polynomial).
double atanOfNonNegative(double x) {
    constexpr double kAtanHi[] = {4.63647609000806093515e-01, 7.85398163397448278999e-01,
                                  9.82793723247329054082e-01, 1.57079632679489655800e+00};
    constexpr double kAtanLo[] = {2.26987774529616870924e-17, 3.06161699786838301793e-17,
                                  1.39033110312309984516e-17, 6.12323399573676603587e-17};
    constexpr double aT[] = {
        3.33333333333329318027e-01,  -1.99999999998764832476e-01, 1.42857142725034663711e-01,
        -1.11111104054623557880e-01, 9.09088713343650656196e-02,  -7.69187620504482999495e-02,
        6.66107313738753120669e-02,  -5.83357013379057348645e-02, 4.97687799461593236017e-02,
        -3.65315727442169155270e-02, 1.62858201153657823623e-02};
    int id;
    if (x < 0.4375) {
        if (x < 7.450580596923828125e-9) return x; // 2^-27: atan x = x to the last bit
        id = -1;
    } else if (x < 0.6875) {
        id = 0;
        x = (2.0 * x - 1.0) / (2.0 + x);
    } else if (x < 1.1875) {
        id = 1;
        x = (x - 1.0) / (x + 1.0);
    } else if (x < 2.4375) {
        id = 2;
        x = (x - 1.5) / (1.0 + 1.5 * x);
    } else {
        id = 3;
        x = -1.0 / x;
    }
    const double z = x * x;
    const double w = z * z;
    const double s1 = z * (aT[0] + w * (aT[2] + w * (aT[4] + w * (aT[6] + w * (aT[8] + w * aT[10])))));
    const double s2 = w * (aT[1] + w * (aT[3] + w * (aT[5] + w * (aT[7] + w * aT[9]))));
    if (id < 0) return x - x * (s1 + s2);
    return kAtanHi[id] - ((x * (s1 + s2) - kAtanLo[id]) - x);
}

// The sine of the reduced angle turned on by `quadrant` quarter turns: the cosine is the sine a
// quarter turn on.
double sineInQuadrant(const Reduced& r, int quadrant) {
    switch (quadrant & 3) {
    case 0:
        return kernelSin(r.head, r.tail);
    case 1:
        return kernelCos(r.head, r.tail);
    case 2:
        return -kernelSin(r.head, r.tail);
    default:
        return -kernelCos(r.head, r.tail);
    }
}

} // namespace

double sin(double radians) {
    if (!std::isfinite(radians)) return kNaN;
    const Reduced r = reduce(radians);
    return sineInQuadrant(r, r.quadrant);
}

double cos(double radians) {
    if (!std::isfinite(radians)) return kNaN;
    const Reduced r = reduce(radians);
    return sineInQuadrant(r, r.quadrant + 1);
}

float sin(float radians) {
    return static_cast<float>(sin(static_cast<double>(radians)));
}

float cos(float radians) {
    return static_cast<float>(cos(static_cast<double>(radians)));
}

double atan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return kNaN;
    const bool left = std::signbit(x);
    const double ay = std::fabs(y), ax = std::fabs(x);
    double a; // the angle of (x, |y|)
    if (ay == 0.0) {
        a = left ? kPi : 0.0;
    } else if (std::isinf(ax)) {
        a = std::isinf(ay) ? (left ? 3.0 : 1.0) * kQuarterPi : (left ? kPi : 0.0);
    } else if (const double ratio = ay / ax; ratio > 0x1p64) {
        a = kHalfPi; // on either side of the y axis: folding it over would cost its last bit
    } else {
        a = atanOfNonNegative(ratio);
        if (left) a = kPi - (a - kPiTail);
    }
    return std::signbit(y) ? -a : a;
}

float atan2(float y, float x) {
    return static_cast<float>(atan2(static_cast<double>(y), static_cast<double>(x)));
}

double asin(double x) {
    if (!(std::fabs(x) <= 1.0)) return kNaN;
    // (1 - x)(1 + x) keeps its digits near |x| = 1, where 1 - x*x would lose them.
    return atan2(x, std::sqrt((1.0 - x) * (1.0 + x)));
}

float asin(float x) {
    return static_cast<float>(asin(static_cast<double>(x)));
}

float hypot(float x, float y) {
    if (std::isinf(x) || std::isinf(y)) return std::numeric_limits<float>::infinity();
    // Products of floats are exact in double, and no float squared overflows a double.
    const double dx = x, dy = y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

SinCos sinCosDegrees(double degrees) {
    if (!std::isfinite(degrees)) return {kNaN, kNaN};
    // Both steps are exact: fmod always is, and |r| < 360 less a whole number of quarter turns
    // needs no more digits than r had.
    const double r = std::fmod(degrees, 360.0);
    const double quarters = std::floor(r / 90.0 + 0.5);
    const double x = (r - quarters * 90.0) * kRadiansPerDegree;
    const double s = kernelSin(x, 0.0), c = kernelCos(x, 0.0);
    // + 0.0: a whole turn has no sign, so sin(180) is 0, not -0.
    switch (static_cast<int>(quarters) & 3) {
    case 0:
        return {s + 0.0, c + 0.0};
    case 1:
        return {c + 0.0, -s + 0.0};
    case 2:
        return {-s + 0.0, -c + 0.0};
    default:
        return {-c + 0.0, s + 0.0};
    }
}

} // namespace hex::exact
