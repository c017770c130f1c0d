/*
 * Adds each frame's time to one running sum and works out every part of the display afresh from
 * it, so minutes, seconds and milliseconds cannot drift apart.
 */
#include "runflow/TimeTimer.h"

#include <string>

#include "foundation/Required.h"
#include "platform/serial/Describe.h"
#include "platform/ui/Text.h"

namespace hex {
namespace {

constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerMinute = 60;
constexpr float kMillisecondsPerSecond = 1000.0f;

// At least `width` digits, zero-padded in front (values here are never negative).
std::string padded(int value, std::size_t width) {
    std::string digits = std::to_string(value);
    // The size test also guards the subtraction: it is unsigned and would wrap to a huge count for
    // a longer number.
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

} // namespace

const ComponentType& TimeTimer::type() {
    static const DescribedType d = Describe<TimeTimer>("TimeTimer")
                                       .field("t", &TimeTimer::t)
                                       .field("text1", &TimeTimer::text1)
                                       .field("text2", &TimeTimer::text2)
                                       .done();
    return d.type;
}

void TimeTimer::Awake() {
    required(text1, *this, "text1");
    required(text2, *this, "text2");
}

void TimeTimer::Update() {
    timeSpend += deltaTime();
    // The cast drops the fraction. At 3725.25 s `whole` is 3725: hour 1, 125 s left over, so
    // minute 2 and second 5.
    const int whole = static_cast<int>(timeSpend);
    hour = whole / kSecondsPerHour;
    minute = whole % kSecondsPerHour / kSecondsPerMinute;
    second = whole % kSecondsPerHour % kSecondsPerMinute;
    // The fraction is below 1, so this stays within 0 to 999 and fits three digits; 0.25 gives
    // 250.
    millisecond = static_cast<int>((timeSpend - static_cast<float>(whole)) * kMillisecondsPerSecond);
    required(text1, *this, "text1").text = padded(minute, 2) + ":" + padded(second, 2);
    required(text2, *this, "text2").text = ":" + padded(millisecond, 3);
}

} // namespace hex
