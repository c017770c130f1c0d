#pragma once
// Problems found while drawing (a sprite name the manifest lacks, a tile map that does not
// load): each distinct message goes to stderr once, so a bad scene is reported clearly without
// flooding the terminal at sixty frames a second, and the frame goes on.
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace hex::sdl {

class Warnings {
public:
    // Returns true the first time this message is seen.
    bool report(const std::string& message);
    // The same for a problem met again every frame: known by what it is about (`source`, a
    // component or map, and `name`, what it lacks), so the message is only built the first time
    // and a problem seen again costs no allocation. `message()` gives the text.
    template <class Message> bool reportOnce(const void* source, std::string_view name, Message&& message) {
        if (known_.contains(Lookup{source, name})) return false;
        known_.emplace(source, std::string(name));
        return report(message());
    }
    // From now on messages containing `topic` are not printed: their cause was said already
    // (no sprite manifest at all makes every sprite a missing one).
    void mute(std::string topic) { muted_.push_back(std::move(topic)); }

private:
    using Known = std::tuple<const void*, std::string>;
    using Lookup = std::tuple<const void*, std::string_view>;
    std::set<std::string> seen_;
    std::set<Known, std::less<>> known_;
    std::vector<std::string> muted_;
};

} // namespace hex::sdl
