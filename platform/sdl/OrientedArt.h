#pragma once
// A picture in all eight ways it can lie on the pixel grid (four quarter turns, each mirrored or
// not), made once when the art loads. Drawing a mirrored or quarter-turned sprite is then a plain
// copy out of the right one, where SDL's own flipping would make a scratch picture on every call.
//
// An orientation is the picture transposed (x and y swapped) or not, then mirrored left to right
// and/or top to bottom, in that order: the same steps as Tiled's diagonal, horizontal and vertical
// tile flips. Belongs to one renderer; destroy it before the renderer.
//
// Each orientation is kept four times, one copy for each way a tint modulates (colour or not,
// alpha or not: tintSlot). SDL's software renderer rebuilds a texture's blit setup, an
// allocation, whenever a copy turns its colour or alpha modulation on or off; kept apart, no
// copy ever switches.
#include <array>

#include <SDL.h>

#include "platform/sdl/SdlHandles.h"

namespace hex::sdl {

// The ways a tint modulates a copy, each drawn from a texture of its own: bit 0 the colour
// (not white), bit 1 the alpha (not opaque).
constexpr int kTintSlots = 4;
inline int tintSlot(SDL_Color tint) {
    return (tint.r != 255 || tint.g != 255 || tint.b != 255 ? 1 : 0) | (tint.a != 255 ? 2 : 0);
}
// Sets `tint` on the texture kept for its slot.
inline void tintTexture(SDL_Texture* texture, SDL_Color tint) {
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
}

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

    // The upright picture, drawn plain; nullptr for an empty OrientedArt.
    SDL_Texture* upright() const { return copies_[0].get(); }
    // The picture turned to `o`, ready to copy with `tint` (set on it).
    SDL_Texture* texture(Orientation o, SDL_Color tint) const;
    // Where `rect` of the upright picture lies in the picture turned to `o`.
    SDL_Rect rectIn(Orientation o, const SDL_Rect& rect) const;
    int width() const { return width_; }
    int height() const { return height_; }

private:
    std::array<TexturePtr, kCount * kTintSlots> copies_; // orientation-major, then tint slot
    int width_ = 0, height_ = 0;
};

} // namespace hex::sdl
