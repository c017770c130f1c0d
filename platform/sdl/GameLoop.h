#pragma once
// The windowed game: events, then the scene's frame on real time, then drawing, once per
// display refresh, until the window closes.
//
//   Esc, gamepad Start   pause and resume; with a screen open over the pause menu, back to it;
//                        while a remap waits for its key, cancel the remap
//   focus lost, hidden   pause (a player who clicked away, or a phone's tab left, must not come
//                        back to a lost run); the window coming back does not resume
//   F1                   debug overlay: frame counter, frames per second, collider outlines
//   F11, Alt+Enter       desktop full screen on and off
//
// Paused, the game scene runs no frame at all (its clocks stand exactly where they were; the
// scene's own time scale is left alone) and is drawn under a dim veil. The screens' scene (the
// pause menu, settings, banners: canvases with a GameShell and a RawInput system) runs a frame
// every pass, paused or not, is drawn on top and takes the touches and clicks that land on its
// buttons before the game sees them; paused, arrows and Enter (a pad's d-pad and A) move through
// its menus. Without screens there is no menu to resume from, so a tap resumes, and is used up
// by it. Everything else goes to DeviceInput.
//
// A run restart (the scene loading scene 0 again) is followed at once: new canvases are laid
// out for the window, the camera snaps to the new character, fingers on sticks that are gone let
// go, and the settings are applied to the new scene. With the battery cap on, passes are held to
// Settings::kBatteryFps a second.
#include <cstdint>
#include <memory>

#include "platform/sdl/Assets.h"
#include "platform/sdl/GameWindow.h"

namespace hex {
class Scene;
struct Settings;
} // namespace hex

namespace hex::sdl {

// The app's part of each pass.
class LoopHooks {
public:
    virtual ~LoopHooks() = default;
    // After each frame of the game scene.
    virtual void afterFrame(Scene& /*game*/) {}
    // At the start, after a screen changed the settings, and after a restart's reload.
    virtual void applySettings(Scene& /*game*/, const Settings& /*settings*/) {}
};

class GameLoop {
public:
    // `screens` (may be null) needs a GameShell and a RawInput system; `hooks` may be null.
    GameLoop(GameWindow& window, const AssetPaths& assets, Scene* screens = nullptr,
             LoopHooks* hooks = nullptr);
    ~GameLoop();

    // Runs frames until the window is closed (through FrameDriver: in the browser this never
    // returns, and the loop, the window and the scene must live on the heap). Errors of the
    // game's code pass through.
    void run(Scene& scene);
    // One pass: events, the scene's frame, drawing. False once the window has been closed.
    bool frame(Scene& scene);

    bool paused() const;
    // Frames the scene has run through this loop (paused passes do not count).
    std::uint64_t frames() const;

private:
    struct State;
    GameWindow& window_;
    Scene* screens_;
    LoopHooks* hooks_;
    std::unique_ptr<State> state_;
};

} // namespace hex::sdl
