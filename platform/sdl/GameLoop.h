#pragma once
// The windowed game: events, then the scene's frame on real time, then drawing, once per
// display refresh, until the window closes.
//
//   Esc            pause: frames stop (the scene's own time scale is left alone); Esc again,
//                  a gamepad's Start or a tap on the screen resumes
//   window hidden  pause as with Esc (minimised, or the browser tab left), so a phone game
//                  does not play on unseen; it stays paused when the window comes back
//   F1             debug overlay: frame counter, frames per second, collider outlines
//   F11, Alt+Enter full screen on and off
//
// Everything else goes to DeviceInput. A run restart (the scene loading scene 0 again) is
// followed at once: new canvases are laid out for the window, the camera snaps to the new
// character, fingers on sticks that are gone let go.
#include <cstdint>
#include <memory>

#include "platform/sdl/Assets.h"
#include "platform/sdl/GameWindow.h"

namespace hex {
class Scene;
}

namespace hex::sdl {

class GameLoop {
public:
    GameLoop(GameWindow& window, const AssetPaths& assets);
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
    std::unique_ptr<State> state_;
};

} // namespace hex::sdl
