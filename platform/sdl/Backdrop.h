#pragma once
// The sky behind the level: a gradient and two bands of rolling hills that scroll slower than
// the level (parallax), so the world has depth even where no tiles are. Drawn with blits and
// solid rectangles only (the hills in columns a few pixels wide, a pixel-art look), which every
// renderer, the software one included, fills at full speed.
#include <vector>

#include <SDL.h>

#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/WorldView.h"

namespace hex::sdl {

class Backdrop {
public:
    // Belongs to `renderer`; destroy it first.
    explicit Backdrop(SDL_Renderer& renderer) : renderer_(renderer) {}
    void draw(const WorldView& view);

private:
    void hills(const WorldView& view, float parallax, float horizon, float height, float seed,
               SDL_Color colour);

    SDL_Renderer& renderer_;
    TexturePtr sky_; // one pixel wide, stretched over the screen
    std::vector<SDL_FRect> columns_;
};

} // namespace hex::sdl
