#pragma once

#include <cstdint>

namespace hex::art {

// One pixel, 8 bits per channel, straight (not premultiplied) alpha.
struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

} // namespace hex::art
