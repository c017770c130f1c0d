#pragma once
// Problems found while drawing (a sprite name the manifest lacks, a tile map that does not
// load): each distinct message goes to stderr once, so a bad scene is reported clearly without
// flooding the terminal at sixty frames a second, and the frame goes on.
#include <set>
#include <string>

namespace hex::sdl {

class Warnings {
public:
    // Returns true the first time this message is seen.
    bool report(const std::string& message);

private:
    std::set<std::string> seen_;
};

} // namespace hex::sdl
