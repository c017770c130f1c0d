/*
 * Turns a picture into every orientation pixel by pixel at load, and uploads each one once per
 * tint slot. Drawing code then asks texture() for the copy to draw and rectIn() for where a frame
 * lies in it; both take the same Orientation, so they agree.
 */
#include "platform/sdl/OrientedArt.h"

namespace hex::sdl {

OrientedArt::OrientedArt(SDL_Renderer& renderer, SDL_Surface& picture)
    : width_(picture.w), height_(picture.h) {
    const SurfacePtr source(SDL_ConvertSurfaceFormat(&picture, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!source) fail("cannot read a sprite sheet's pixels");
    for (int i = 0; i < kCount; ++i) {
        // The bits must match Orientation::index(), which finds the copy again: i = 5 is
        // transposed and mirrored in y.
        const Orientation o{(i & 4) != 0, (i & 2) != 0, (i & 1) != 0};
        const int w = o.transposed ? height_ : width_, h = o.transposed ? width_ : height_;
        const SurfacePtr turned(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!turned) fail("cannot make a turned copy of a sprite sheet");
        const auto* from = static_cast<const Uint32*>(source->pixels);
        auto* to = static_cast<Uint32*>(turned->pixels);
        // Pitch counts bytes and may include padding, so rows are stepped by pitch / 4 pixels and
        // not by the width.
        const int fromPitch = source->pitch / 4, toPitch = turned->pitch / 4;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Works back from the target pixel: the mirroring is undone first, then the
                // transposition.
                const int u = o.mirroredX ? w - 1 - x : x, v = o.mirroredY ? h - 1 - y : y;
                to[y * toPitch + x] = o.transposed ? from[u * fromPitch + v] : from[v * fromPitch + u];
            }
        for (int slot = 0; slot < kTintSlots; ++slot) {
            TexturePtr texture(SDL_CreateTextureFromSurface(&renderer, turned.get()));
            if (!texture) fail("cannot make a texture of a sprite sheet");
            // Pixel art: scaled by whole screen pixels per art pixel, never smoothed.
            SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeNearest);
            SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
            copies_[static_cast<std::size_t>(i * kTintSlots + slot)] = std::move(texture);
        }
    }
}

SDL_Texture* OrientedArt::texture(Orientation o, SDL_Color tint) const {
    const int slot = tintSlot(tint);
    SDL_Texture* copy = copies_[static_cast<std::size_t>(o.index() * kTintSlots + slot)].get();
    // Slot 0 is left alone, so its modulation stays off.
    if (slot != 0) tintTexture(copy, tint);
    return copy;
}

SDL_Rect OrientedArt::rectIn(Orientation o, const SDL_Rect& r) const {
    SDL_Rect out = o.transposed ? SDL_Rect{r.y, r.x, r.h, r.w} : r;
    // Mirroring is measured in the turned size. In a 32x16 picture {4, 2, 8, 6} transposes to {2,
    // 4, 6, 8}; mirrored in x, within a width of 16, its x becomes 16 - 2 - 6 = 8.
    const int w = o.transposed ? height_ : width_, h = o.transposed ? width_ : height_;
    if (o.mirroredX) out.x = w - out.x - out.w;
    if (o.mirroredY) out.y = h - out.y - out.h;
    return out;
}

} // namespace hex::sdl
