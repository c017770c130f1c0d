/*
 * Drops messages that contain a muted topic without remembering them, then prints each remaining
 * distinct text to stderr once.
 */
#include "platform/sdl/Warnings.h"

#include <iostream>

namespace hex::sdl {

bool Warnings::report(const std::string& message) {
    for (const std::string& topic : muted_)
        if (message.find(topic) != std::string::npos) return false;
    if (!seen_.insert(message).second) return false;
    std::cerr << "hexgun: " << message << '\n';
    return true;
}

} // namespace hex::sdl
