#include "platform/ui/GameShell.h"

namespace hex {

void GameShell::resume() {
    paused_ = false;
    subScreen_ = false;
    listening_.reset();
}

void GameShell::back() {
    if (listening_)
        listening_.reset();
    else if (subScreen_)
        subScreen_ = false;
    else
        paused_ = !paused_;
}

void GameShell::announce(std::vector<std::string> lines) {
    announcement_ = std::move(lines);
    ++announcements_;
}

} // namespace hex
