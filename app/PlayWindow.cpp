#include "app/PlayWindow.h"

#include <cstdlib>
#include <iostream>

namespace hex {

int playInWindow(const HeadlessOptions& options) {
    const bool hasDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    std::cerr << "hexgun: " << (hasDisplay ? "this build has no window backend" : "no display found")
              << "; running the headless demo (" << options.seconds << " s, bot \"play\") instead\n";
    HeadlessOptions demo = options;
    demo.bot = BotKind::Play;
    runHeadless(demo, std::cout);
    return EXIT_SUCCESS;
}

} // namespace hex
