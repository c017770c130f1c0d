/*
 * Changes the pause, sub-screen, remap and banner state that the screens share with the window
 * loop.
 */
#include "platform/ui/GameShell.h"

namespace hex {

void GameShell::resume() {
    paused_ = false;
    // Left above 0, the depth would make the next back() count down a screen instead of pausing.
    subScreens_ = 0;
    listening_.reset();
}

void GameShell::back() {
    if (listening_)
        listening_.reset();
    else if (subScreens_ > 0)
        --subScreens_;
    else
        paused_ = !paused_;
}

void GameShell::announce(std::vector<std::string> lines) {
    announcement_ = std::move(lines);
    ++announcements_;
}

} // namespace hex
