#pragma once
// A picture in all eight ways it can lie on the pixel grid (four quarter turns, each mirrored or
// not), made once when the art loads. Drawing a mirrored or quarter-turned sprite is then a plain
// copy out of the right one, where SDL's own flipping would make a scratch picture on every call.
//
// An orientation is the picture transposed (x and y swapped) or not, then mirrored left to right
// and/or top to bottom, in that order: the same steps as Tiled's diagonal, horizontal and vertical
// tile flips. Belongs to one renderer; destroy it before the renderer.
#include <array>

#include <SDL.h>

#include "platform/sdl/SdlHandles.h"

namespace hex::sdl {

struct Orientation {
    bool transposed = false;
    bool mirroredX = false;
    bool mirroredY = false;

    int index() const { return (transposed ? 4 : 0) | (mirroredX ? 2 : 0) | (mirroredY ? 1 : 0); }
};

class OrientedArt {
public:
    static constexpr int kCount = 8;

    OrientedArt() = default;
    // Throws SdlError when a texture cannot be made. `picture` may be in any format.
    OrientedArt(SDL_Renderer& renderer, SDL_Surface& picture);

    // The upright picture; nullptr for an empty OrientedArt.
    SDL_Texture* upright() const { return textures_[0].get(); }
    SDL_Texture* texture(Orientation o) const { return textures_[static_cast<std::size_t>(o.index())].get(); }
    // Where `rect` of the upright picture lies in the picture turned to `o`.
    SDL_Rect rectIn(Orientation o, const SDL_Rect& rect) const;
    int width() const { return width_; }
    int height() const { return height_; }

private:
    std::array<TexturePtr, kCount> textures_;
    int width_ = 0, height_ = 0;
};

} // namespace hex::sdl
