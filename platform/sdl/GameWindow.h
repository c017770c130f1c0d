#pragma once
// The game's window and its renderer: resizable, high-DPI aware (drawing happens in real
// pixels), synchronised to the display when the driver allows, with a desktop full-screen
// toggle. Needs SDL's video subsystem up; main thread only.
//
// Full screen covers the display the window is on at the desktop's own resolution; leaving it
// puts the window back where and as large as it was. Where the desktop would not carry the
// switch out (a bare X server without a window manager leaves the window as it was while SDL
// reports the display's size), the window is made borderless and sized to the display by hand,
// and back, so the drawing always matches the window.
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/WindowFit.h"

namespace hex::sdl {

class GameWindow {
public:
    // Throws SdlError when neither an accelerated nor a software renderer can be made.
    GameWindow(const char* title, ScreenRect place, bool fullscreen = false);
    // Centred on the first display.
    GameWindow(const char* title, int width, int height);

    SDL_Window& window() const { return *window_; }
    SDL_Renderer& renderer() const { return *renderer_; }
    // Size of the drawing, in pixels (larger than pointSize() on high-DPI screens).
    glm::vec2 pixelSize() const;
    // Size of the window in the units of mouse events.
    glm::vec2 pointSize() const;
    // A driver that refuses is reported on stderr; the window stays as it is.
    void toggleFullscreen();
    void setFullscreen(bool on);
    bool fullscreen() const;
    // Where the window sits, or sat before full screen: what the settings remember.
    WindowPlace windowedPlace() const;

    // The usable area of every display (the desktop without its panels), the primary first.
    static std::vector<ScreenRect> usableDisplays();

private:
    ScreenRect currentRect() const;
    bool desktopHonoursFullscreen() const;

    WindowPtr window_;
    RendererPtr renderer_;
    std::optional<ScreenRect> beforeFullscreen_;
    bool spanning_ = false; // full screen by hand: borderless over the display
};

} // namespace hex::sdl
