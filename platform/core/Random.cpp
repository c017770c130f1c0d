/*
 * Shapes raw 32-bit engine draws into integers, floats and disc points; rejection makes the number
 * of draws vary, so call order affects all later results.
 */
#include "platform/core/Random.h"

namespace hex {

int Random::range(int a, int b) {
    if (b <= a) return a;
    // Widened first, as b - a can overflow int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    // Lemire's multiply-and-reject: unbiased for any span.
    std::uint64_t m = static_cast<std::uint64_t>(engine_()) * span;
    std::uint32_t low = static_cast<std::uint32_t>(m);
    if (low < span) {
        // This is 2^32 mod span: for span 6 it is 4, so low words 0 to 3 are redrawn and each
        // result keeps equally many draws.
        const std::uint32_t threshold = static_cast<std::uint32_t>((0x100000000ULL - span) % span);
        while (low < threshold) {
            m = static_cast<std::uint64_t>(engine_()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(a + static_cast<std::int64_t>(m >> 32));
}

float Random::value() {
    // 24 bits over [0, 2^24 - 1] so that 1 is reachable.
    return static_cast<float>(engine_() >> 8) / 16777215.0f;
}

float Random::range(float a, float b) {
    return a + (b - a) * value();
}

glm::vec2 Random::insideUnitCircle() {
    for (;;) {
        // Braces fix the evaluation order: x takes the first draw, y the second.
        const glm::vec2 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

} // namespace hex
