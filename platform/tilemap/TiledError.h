#pragma once

#include <stdexcept>

namespace hex {

// Anything wrong with a Tiled map or tileset file. The message names the file and the place in
// it, ready to show to whoever edited the level.
class TiledError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace hex
