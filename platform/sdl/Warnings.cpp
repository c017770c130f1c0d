#include "platform/sdl/Warnings.h"

#include <iostream>

namespace hex::sdl {

bool Warnings::report(const std::string& message) {
    if (!seen_.insert(message).second) return false;
    std::cerr << "hexgun: " << message << '\n';
    return true;
}

} // namespace hex::sdl
