#include "app/PlayWindow.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/GameSetup.h"
#include "app/PageState.h"

#ifdef HEXGUN_WITH_SDL
#include "app/KeyPrompts.h"
#include "app/RunAnnouncer.h"
#include "app/ScreensSetup.h"
#include "app/SettingsApplier.h"
#include "platform/sdl/Assets.h"
#include "platform/sdl/GameLoop.h"
#include "platform/sdl/GameSound.h"
#include "platform/sdl/GameWindow.h"
#include "platform/sdl/SdlLibraries.h"
#include "platform/settings/SettingsFile.h"
#include "platform/ui/GameShell.h"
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

// The page around the browser build is its display.
bool displayFound() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
#endif
}

} // namespace

#ifdef HEXGUN_WITH_SDL
namespace {

// The game's side of the window loop: the settings reach the game scene and the disk, the
// hints name the bound keys, the last run's figures go to the banner.
class PlayHooks final : public sdl::LoopHooks {
public:
    PlayHooks(GameShell& shell, SettingsFile& file) : shell_(shell), file_(file) {}

    void afterFrame(Scene& game) override {
        if (auto run = runs_.observe(game, game.realTime())) shell_.announce(bannerLines(*run));
        prompts_.update(game, shell_.settings().keys, shell_.promptDevice());
        shell_.controls = applier_.controlPlaces();
        // Changes made on the screens are kept once play goes on (a save writes only changes).
        file_.save(shell_.settings());
    }
    void applySettings(Scene& game, const Settings& settings) override {
        applier_.apply(game, settings);
        prompts_.update(game, settings.keys, shell_.promptDevice());
        shell_.controls = applier_.controlPlaces();
    }

private:
    GameShell& shell_;
    SettingsFile& file_;
    SettingsApplier applier_;
    KeyPrompts prompts_;
    RunAnnouncer runs_;
};

// Everything a windowed run holds, in the order it is made and in reverse taken down. It lives
// on the heap, shared with the page state it publishes: in the browser the loop never returns,
// and the page's frames go on using it after the stack it was made on is gone.
struct WindowedRun {
    std::optional<sdl::SdlLibraries> video;
    std::optional<sdl::GameSound> sound;
    std::unique_ptr<Scene> scene;
    std::optional<SettingsFile> settingsFile;
    std::unique_ptr<Scene> screens;
    std::optional<sdl::GameWindow> window;
    std::optional<PlayHooks> hooks;
    std::optional<sdl::GameLoop> loop;
};

} // namespace

int playInWindow(const HeadlessOptions& options) {
    if (!displayFound()) return headlessDemo(options, "no display found");
    auto run = std::make_shared<WindowedRun>();
    try {
        run->video.emplace(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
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
    run->sound.emplace(assets.soundDir);
    run->scene = startScene(file, options.seed, run->sound->takeAudio());
    run->settingsFile.emplace(defaultSettingsPath(), std::cerr);
    run->screens = startScreens(bundledScreens(), run->settingsFile->load());
    GameShell& shell = *run->screens->system<GameShell>();
    // A display that answers but will not give a window (no GL, a refused renderer) is a machine
    // without a screen too.
    try {
        run->window.emplace("Hexgun",
                            sdl::fitWindow(sdl::GameWindow::usableDisplays(), shell.settings().window),
                            shell.settings().fullscreen);
    } catch (const sdl::SdlError& e) {
        return headlessDemo(options, std::string("no window: ") + e.what());
    }
    run->hooks.emplace(shell, *run->settingsFile);
    run->loop.emplace(*run->window, assets, run->screens.get(), &*run->hooks);
    publishPageState([run] {
        return pageState(*run->scene, {run->loop->frames(), run->loop->paused(), run->window->pixelSize()},
                         run->screens.get());
    });
    run->loop->run(*run->scene);
    publishPageState({});
    // Where the window was is kept for the next time (the browser never gets here: its page
    // keeps no window place, and the hooks have saved every other change as it was made).
    Settings& last = shell.editSettings();
    last.window = run->window->windowedPlace();
    last.fullscreen = run->window->fullscreen();
    run->settingsFile->save(last);
    return EXIT_SUCCESS;
}

#else

int playInWindow(const HeadlessOptions& options) {
    return headlessDemo(options, displayFound() ? "this build has no window backend" : "no display found");
}

#endif

} // namespace hex
