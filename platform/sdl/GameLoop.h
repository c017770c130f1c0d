#pragma once
// The windowed game: events, then the scene's frame on real time, then drawing, once per
// display refresh, until the window closes.
//
//   Esc            pause: frames stop (the scene's own time scale is left alone); Esc again
//                  or a gamepad's Start resumes
//   F1             debug overlay: frame counter, frames per second, collider outlines
//   F11, Alt+Enter full screen on and off
//
// Everything else goes to DeviceInput. A run restart (the scene loading scene 0 again) is
// followed at once: new canvases are laid out for the window, the camera snaps to the new
// character, fingers on sticks that are gone let go.
#include "platform/sdl/Assets.h"
#include "platform/sdl/GameWindow.h"

namespace hex {
class Scene;
}

namespace hex::sdl {

class GameLoop {
public:
    GameLoop(GameWindow& window, AssetPaths assets) : window_(window), assets_(std::move(assets)) {}
    // Returns when the window is closed. Errors of the game's code pass through.
    void run(Scene& scene);

private:
    GameWindow& window_;
    AssetPaths assets_;
};

} // namespace hex::sdl
