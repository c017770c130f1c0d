#pragma once
// The game's window and its renderer: resizable, high-DPI aware (drawing happens in real
// pixels), synchronised to the display when the driver allows, with a borderless full-screen
// toggle. Needs SDL's video subsystem up; main thread only.
#include <glm/vec2.hpp>

#include "platform/sdl/SdlHandles.h"

namespace hex::sdl {

class GameWindow {
public:
    // Throws SdlError when neither an accelerated nor a software renderer can be made.
    GameWindow(const char* title, int width, int height);

    SDL_Window& window() const { return *window_; }
    SDL_Renderer& renderer() const { return *renderer_; }
    // Size of the drawing, in pixels (larger than pointSize() on high-DPI screens).
    glm::vec2 pixelSize() const;
    // Size of the window in the units of mouse events.
    glm::vec2 pointSize() const;
    // A driver that refuses is reported on stderr; the window stays as it is.
    void toggleFullscreen();
    bool fullscreen() const;

private:
    WindowPtr window_;
    RendererPtr renderer_;
};

} // namespace hex::sdl
