#pragma once
// The sky behind the level: a gradient and two bands of rolling hills that scroll slower than
// the level (parallax), so the world has depth even where no tiles are. Drawn with blits and
// solid rectangles only (the hills in columns a few pixels wide, a pixel-art look), which every
// renderer, the software one included, fills at full speed.
#include <vector>

#include <SDL.h>
#include <glm/ext/vector_int2.hpp>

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

    // The sky stretched over a screen of `size`, made again only when the size changes: the
    // software renderer's smooth stretch costs more per pixel than a plain copy.
    SDL_Texture* skyPicture(glm::ivec2 size);

    SDL_Renderer& renderer_;
    TexturePtr sky_; // one pixel wide, stretched over the screen
    TexturePtr stretched_;
    glm::ivec2 stretchedSize_{0, 0};
    std::vector<SDL_FRect> columns_;
};

} // namespace hex::sdl
