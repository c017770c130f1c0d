#include "app/PlayWindow.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/GameSetup.h"

#ifdef HEXGUN_WITH_SDL
#include "platform/sdl/Assets.h"
#include "platform/sdl/GameLoop.h"
#include "platform/sdl/GameSound.h"
#include "platform/sdl/GameWindow.h"
#include "platform/sdl/SdlLibraries.h"
#endif

namespace hex {
namespace {

int headlessDemo(const HeadlessOptions& options, const std::string& why) {
    std::cerr << "hexgun: " << why << "; running the headless demo (" << options.seconds
              << " s, bot \"play\") instead\n";
    HeadlessOptions demo = options;
    demo.bot = BotKind::Play;
    runHeadless(demo, std::cout);
    return EXIT_SUCCESS;
}

} // namespace

#ifdef HEXGUN_WITH_SDL

int playInWindow(const HeadlessOptions& options) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        return headlessDemo(options, "no display found");
    std::optional<sdl::SdlLibraries> video;
    try {
        video.emplace(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    } catch (const sdl::SdlError& e) {
        return headlessDemo(options, std::string("no window: ") + e.what());
    }
    // Where no display answers, SDL falls back on drivers that show nothing; only someone who
    // asked for one of those by name gets it.
    const std::string driver = SDL_GetCurrentVideoDriver();
    if ((driver == "offscreen" || driver == "dummy") && !std::getenv("SDL_VIDEODRIVER"))
        return headlessDemo(options, "no display could be opened (SDL found only its \"" + driver +
                                         "\" video driver)");
    // The scene is checked before a window opens: a bad scene file is reported like anywhere else.
    SceneLoader loader(gameTypes());
    auto file = loader.loadScene(options.scene);
    sdl::AssetPaths assets = sdl::locateAssets();

    // A machine without a sound device still plays, silently, and says so.
    sdl::GameSound sound(assets.soundDir);
    auto scene = startScene(file, options.seed, sound.takeAudio());
    // A display that answers but will not give a window (no GL, a refused renderer) is a machine
    // without a screen too.
    std::optional<sdl::GameWindow> window;
    try {
        window.emplace("Hexgun", 1280, 720);
    } catch (const sdl::SdlError& e) {
        return headlessDemo(options, std::string("no window: ") + e.what());
    }
    sdl::GameLoop(*window, std::move(assets)).run(*scene);
    return EXIT_SUCCESS;
}

#else

int playInWindow(const HeadlessOptions& options) {
    const bool hasDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    return headlessDemo(options, hasDisplay ? "this build has no window backend" : "no display found");
}

#endif

} // namespace hex
