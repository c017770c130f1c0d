// The window loop on SDL's dummy video driver: events come first, then one frame of the scene
// The window loop on SDL's dummy video driver: events come first, then one frame of the scene
// on real time, then drawing; pause (Esc, a lost focus, or the window hidden: a phone's tab
// left) stops frames without touching the time scale, and without screens a tap resumes; with
// the screens over the game, a paused pass leaves every game clock exactly where it was, a click
// on the menu's button resumes, a held restart reloads the run; a run restart while fingers are
// down keeps working.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "app/ScreensSetup.h"
#include "platform/sdl/Assets.h"
#include "platform/sdl/GameLoop.h"
#include "platform/sdl/SdlLibraries.h"
#include "platform/ui/GameShell.h"
#include "platform/ui/TouchStick.h"
#include "platform/ui/Widget.h"
#include "tests/sdl/SdlTestSupport.h"

namespace hex::test {
namespace {

// A level-less scene: a canvas with one stick in the middle of the screen, and a character.
const nlohmann::json kScene = nlohmann::json::parse(R"({
  "settings": { "physicsStep": 0.02 },
  "objects": [
    { "name": "Player", "position": [0, 0] },
    { "name": "UI", "components": [ { "type": "Canvas" } ],
      "children": [ { "name": "Stick", "components": [ { "type": "TouchStick", "size": [400, 400] } ] } ] }
  ] })");

class WindowLoop : public ::testing::Test {
public:
    void SetUp() override {
        useDummyDrivers();
        libraries.emplace(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
        SceneLoader loader(gameTypes());
        scene = startScene(loader.loadSceneValue(kScene, "window-loop scene", "."), 1);
        window.emplace("Hexgun", 640, 360);
    }
    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void key(SDL_Keycode sym, SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = code;
        push(e);
    }
    void finger(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = 3;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    }
    void windowEvent(SDL_WindowEventID what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = SDL_GetWindowID(&window->window());
        push(e);
    }
    void quit() {
        SDL_Event e{};
        e.type = SDL_QUIT;
        push(e);
    }
    void focusLost() {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        push(e);
    }
    void click(glm::vec2 at, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Sint32>(at.x);
        e.button.y = static_cast<Sint32>(at.y);
        push(e);
    }
    // Runs the loop over the queued events: one pass, as `quit` was queued last.
    void runOnce(Scene* screens = nullptr) {
        sdl::GameLoop(*window, sdl::locateAssets(), screens).run(*scene);
    }
    Input& input() { return *scene->system<Input>(); }

    std::optional<sdl::SdlLibraries> libraries;
    std::unique_ptr<Scene> scene;
    std::optional<sdl::GameWindow> window;
};

TEST_F(WindowLoop, WindowIsTitledHexgun) {
    EXPECT_STREQ(SDL_GetWindowTitle(&window->window()), "Hexgun");
}

TEST_F(WindowLoop, EventsReachInputBeforeTheFrameRuns) {
    key(SDLK_d, SDL_SCANCODE_D, true);
    quit();
    runOnce();
    EXPECT_EQ(scene->clock().frames, 1u);
    EXPECT_TRUE(input().getKey(Key::D));
    EXPECT_TRUE(input().getKeyDown(Key::D)) << "latched by this frame";
}

TEST_F(WindowLoop, EscapePausesWithoutTouchingTheTimeScale) {
    key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, true);
    quit();
    runOnce();
    EXPECT_EQ(scene->clock().frames, 0u);
    EXPECT_EQ(scene->timeScale(), 1.0f);
}

TEST_F(WindowLoop, KeysWhilePausedAreDroppedAndEscapeResumes) {
    key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, true);
    key(SDLK_d, SDL_SCANCODE_D, true);
    key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, true);
    quit();
    runOnce();
    EXPECT_EQ(scene->clock().frames, 1u);
    EXPECT_FALSE(input().getKey(Key::D));
}

TEST_F(WindowLoop, LosingTheFocusPauses) {
    focusLost();
    key(SDLK_d, SDL_SCANCODE_D, true);
    quit();
    runOnce();
    EXPECT_EQ(scene->clock().frames, 0u);
    EXPECT_FALSE(input().getKey(Key::D));
}

class WindowWithScreens : public WindowLoop {
protected:
    void SetUp() override {
        WindowLoop::SetUp();
        screens = startScreens(bundledScreens(), Settings{});
    }
    GameShell& shell() { return *screens->system<GameShell>(); }
    // Where a screens' widget sits on the 640 x 360 window, once a pass has laid it out.
    glm::vec2 middleOf(const std::string& path) {
        return screens->findPath(path)->GetComponent<Widget>()->screenRect().center();
    }
    std::unique_ptr<Scene> screens;
};

TEST_F(WindowWithScreens, APausedPassLeavesEveryGameClockWhereItWas) {
    quit();
    runOnce(screens.get());
    const Clock before = scene->clock();
    focusLost();
    quit();
    runOnce(screens.get());
    quit();
    runOnce(screens.get());
    EXPECT_TRUE(shell().paused());
    EXPECT_EQ(scene->clock().frames, before.frames);
    EXPECT_EQ(scene->clock().game, before.game);
    EXPECT_EQ(scene->clock().real, before.real);
    EXPECT_EQ(scene->clock().physics, before.physics);
    EXPECT_EQ(scene->clock().accumulator, before.accumulator);
    EXPECT_TRUE(screens->findPath("/Screens/PausePanel")->activeInHierarchy());
}

TEST_F(WindowWithScreens, ClickingResumeOnTheMenuPlaysOn) {
    key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, true);
    quit();
    runOnce(screens.get());
    ASSERT_TRUE(shell().paused());
    const glm::vec2 resume = middleOf("/Screens/PausePanel/ResumeButton");
    click(resume, true);
    click(resume, false);
    quit();
    runOnce(screens.get());
    EXPECT_FALSE(shell().paused());
    EXPECT_EQ(scene->clock().frames, 1u);
}

TEST_F(WindowWithScreens, ARestartFromTheMenuResumesAndReloadsTheRun) {
    key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, true);
    quit();
    runOnce(screens.get());
    shell().requestRestart(); // what a whole hold on the restart button asks
    quit();
    runOnce(screens.get());
    EXPECT_FALSE(shell().paused());
    EXPECT_EQ(scene->reloadCount(), 1u);
}

TEST_F(WindowWithScreens, WhileARemapWaitsTheKeyGoesToTheScreensNotTheGame) {
    shell().pause();
    shell().listenFor(BindingDevice::Keyboard, Key::Space);
    key(SDLK_k, SDL_SCANCODE_K, true);
    quit();
    runOnce(screens.get());
    EXPECT_EQ(shell().settings().keys.keyFor(BindingDevice::Keyboard, "K"), std::nullopt)
        << "no remap row was waiting on screen";
    EXPECT_FALSE(input().getKey(Key::Space));
    key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, true);
    quit();
    runOnce(screens.get());
    EXPECT_FALSE(shell().listening().has_value()) << "Esc cancels the remap";
    EXPECT_TRUE(shell().paused()) << "and only the remap";
}

// How the game gets paused; the window coming back does not resume it.
struct PauseCause {
    const char* name;
    std::function<void(WindowLoop&)> cause;
};

class Pausing : public WindowLoop, public ::testing::WithParamInterface<PauseCause> {};

TEST_P(Pausing, StopsFramesUntilATapAndTheTapReachesNoControl) {
    sdl::GameLoop loop(*window, sdl::locateAssets());
    quit();
    loop.run(*scene); // one frame on screen
    GetParam().cause(*this);
    windowEvent(SDL_WINDOWEVENT_SHOWN);
    finger(SDL_FINGERMOTION, 0.5f, 0.5f);
    quit();
    loop.run(*scene);
    EXPECT_TRUE(loop.paused());
    EXPECT_EQ(loop.frames(), 1u);
    EXPECT_EQ(scene->timeScale(), 1.0f);

    finger(SDL_FINGERDOWN, 0.5f, 0.5f); // on the stick: it resumes, and only that
    quit();
    loop.run(*scene);
    EXPECT_FALSE(loop.paused());
    EXPECT_EQ(loop.frames(), 2u);
    EXPECT_FALSE(scene->findPath("/UI/Stick")->GetComponent<TouchStick>()->touched());
}

TEST_F(WindowLoop, HidingBeforeTheFirstFrameDoesNotPause) {
    windowEvent(SDL_WINDOWEVENT_HIDDEN); // as SDL does when it makes the renderer
    windowEvent(SDL_WINDOWEVENT_SHOWN);
    quit();
    runOnce();
    EXPECT_EQ(scene->clock().frames, 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, Pausing,
    ::testing::Values(
        PauseCause{"Escape",
                   [](WindowLoop& fixture) { fixture.key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, true); }},
        PauseCause{"WindowHidden", [](WindowLoop& fixture) { fixture.windowEvent(SDL_WINDOWEVENT_HIDDEN); }},
        PauseCause{"WindowMinimised",
                   [](WindowLoop& fixture) { fixture.windowEvent(SDL_WINDOWEVENT_MINIMIZED); }}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(WindowLoop, RestartWhileAFingerHoldsAStickKeepsPlaying) {
    finger(SDL_FINGERDOWN, 0.6f, 0.5f); // right of the stick's centre
    quit();
    scene->loadScene0(); // the restart happens at the end of this pass's frame
    runOnce();
    EXPECT_EQ(scene->reloadCount(), 1u);
    const TouchStick* fresh = scene->findPath("/UI/Stick")->GetComponent<TouchStick>();
    EXPECT_FALSE(fresh->touched());
    finger(SDL_FINGERMOTION, 0.4f, 0.5f);
    finger(SDL_FINGERUP, 0.4f, 0.5f);
    finger(SDL_FINGERDOWN, 0.4f, 0.5f); // a new touch reaches the new stick
    quit();
    runOnce();
    EXPECT_TRUE(fresh->touched());
    EXPECT_LT(input().stick(Stick::Left).x, 0.0f);
}

} // namespace
} // namespace hex::test
