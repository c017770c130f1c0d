#pragma once
// Whole numbers the game keeps adding to or scaling (health regenerating for hours, a bonus of
// any level) stop at the ends of int instead of wrapping into nonsense.
#include <cmath>
#include <limits>

namespace hex {

inline int saturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

inline int saturatingSub(int a, int b) {
    int difference = 0;
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    return b < 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

// Truncates like static_cast<int>; out-of-range values stop at the ends, NaN gives 0.
inline int saturatingInt(float value) {
    if (std::isnan(value)) return 0;
    // 2147483648.0f: the first float above int's range (int's largest is not a float).
    if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

} // namespace hex
