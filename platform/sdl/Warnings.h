#pragma once
// Problems found while drawing (a sprite name the manifest lacks, a tile map that does not
// load): each distinct message goes to stderr once, so a bad scene is reported clearly without
// flooding the terminal at sixty frames a second, and the frame goes on.
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace hex::sdl {

class Warnings {
public:
    // Returns true the first time this message is seen.
    bool report(const std::string& message);
    // From now on messages containing `topic` are not printed: their cause was said already
    // (no sprite manifest at all makes every sprite a missing one).
    void mute(std::string topic) { muted_.push_back(std::move(topic)); }

private:
    std::set<std::string> seen_;
    std::vector<std::string> muted_;
};

} // namespace hex::sdl
