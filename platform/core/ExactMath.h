#pragma once
// The engine's own sine, cosine, arc tangent, arc sine and hypotenuse, for every number that
// reaches the game's state. The C library's versions are only required to be close: glibc (the
// desktop build) and musl (the browser build) round some results differently in the last bit,
// and one turned barrel is enough for a recording made on one to part from its replay on the
// other. These are written in plain IEEE double arithmetic (range reduction and polynomials, no
// table, no library call but the exact ones: sqrt, fmod, floor, ilogb), so every build
// computes the same bits, as long as the compiler does not fuse a*b+c (the build passes
// -ffp-contract=off; x86-64 without -march and WebAssembly have no fused instruction anyway).
//
// Accuracy, against glibc's (tests/core/ExactMathTest.cpp): within 1 ulp for the double sine,
// cosine and arc tangent, 2 for the double arc sine, and within 1 float ulp for the float ones,
// which are worked out in double and rounded once (nearly always to the nearest float), for
// angles below 1e6 radians; beyond that the sine and cosine lose digits, still alike in every
// build. A NaN or an infinite angle gives NaN; zeros, infinities and NaN give what the C
// library gives.
#include <cmath>

namespace hex::exact {

double sin(double radians);
double cos(double radians);
float sin(float radians);
float cos(float radians);

// The angle of the point (x, y) from the x axis, in (-pi, pi], with the C library's answers at
// zeros and infinities (atan2(+0, -1) = pi, atan2(-0, -1) = -pi).
double atan2(double y, double x);
float atan2(float y, float x);

// In [-pi/2, pi/2]; NaN outside [-1, 1].
double asin(double x);
float asin(float x);

// sqrt(x^2 + y^2) without overflow or underflow of the squares in float.
float hypot(float x, float y);

// Sine and cosine of an angle in degrees, reduced to within 45 degrees of a quarter turn before
// it becomes radians, so that every whole quarter turn comes out exactly: 0 and 1 at 0 degrees,
// 1 and 0 at 90, 0 and -1 at 180, whatever the number of whole turns.
struct SinCos {
    double sin;
    double cos;
};
SinCos sinCosDegrees(double degrees);

} // namespace hex::exact
