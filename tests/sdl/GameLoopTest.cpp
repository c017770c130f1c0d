// The window loop on SDL's dummy video driver: events come first, then one frame of the scene
// on real time, then drawing; pause (Esc, or the window hidden: a phone's tab left) stops frames
// without touching the time scale, and a tap resumes; a run restart while fingers are down keeps
// working.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "platform/sdl/Assets.h"
#include "platform/sdl/GameLoop.h"
#include "platform/sdl/SdlLibraries.h"
#include "platform/ui/TouchStick.h"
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
    // Runs the loop over the queued events: one pass, as `quit` was queued last.
    void runOnce() { sdl::GameLoop(*window, sdl::locateAssets()).run(*scene); }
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
        PauseCause{"Escape", [](WindowLoop& t) { t.key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, true); }},
        PauseCause{"WindowHidden", [](WindowLoop& t) { t.windowEvent(SDL_WINDOWEVENT_HIDDEN); }},
        PauseCause{"WindowMinimised", [](WindowLoop& t) { t.windowEvent(SDL_WINDOWEVENT_MINIMIZED); }}),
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
