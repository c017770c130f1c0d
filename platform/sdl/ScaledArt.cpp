/*
 * Keeps a map of ready-made pictures, one for each combination of sheet, source rectangle, target
 * size and tint. draw() looks the picture up, renders it into a texture of its own on a miss, and
 * copies it to the screen unscaled. beginFrame() empties the map when the screen size changes, so
 * it belongs before the frame's draws.
 */
#include "platform/sdl/ScaledArt.h"

namespace hex::sdl {

void ScaledArt::beginFrame(glm::ivec2 pixels) {
    if (pixels == screen_) return;
    pictures_.clear();
    screen_ = pixels;
}

void ScaledArt::draw(const SpriteFrame& frame, const SDL_Rect& src, const SDL_Rect& dst, SDL_Color tint) {
    if (dst.w <= 0 || dst.h <= 0 || src.w <= 0 || src.h <= 0 || tint.a == 0) return;
    const std::uint32_t rgba =
        (std::uint32_t{tint.r} << 24) | (std::uint32_t{tint.g} << 16) | (std::uint32_t{tint.b} << 8) | tint.a;
    // The target's position is left out, so a widget that only moves reuses its picture.
    const Key key{frame.sheet, src.x, src.y, src.w, src.h, dst.w, dst.h, rgba};
    auto found = pictures_.find(key);
    // A full map still serves the pictures it holds; only new ones are scaled directly.
    if (found == pictures_.end() && pictures_.size() >= kMaxPictures) {
        SDL_RenderCopy(&renderer_, frame.sheet->art.texture({}, tint), &src, &dst);
        return;
    }
    if (found == pictures_.end()) {
        TexturePtr made(
            SDL_CreateTexture(&renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, dst.w, dst.h));
        if (!made) fail("cannot make a scaled copy of the sprite sheet \"" + frame.sheet->name + "\"");
        // The caller's target is remembered and put back below. A failed creation throws before
        // this, leaving the target unchanged.
        SDL_Texture* target = SDL_GetRenderTarget(&renderer_);
        SDL_SetRenderTarget(&renderer_, made.get());
        SDL_SetRenderDrawColor(&renderer_, 0, 0, 0, 0);
        SDL_RenderClear(&renderer_);
        // Copied as it is, tint and alpha included, not blended onto the clear picture. The
        // sheet's tinted copy takes the tint (see OrientedArt), its blend mode put back after.
        SDL_Texture* sheet = frame.sheet->art.texture({}, tint);
        SDL_SetTextureBlendMode(sheet, SDL_BLENDMODE_NONE);
        const SDL_Rect all{0, 0, dst.w, dst.h};
        SDL_RenderCopy(&renderer_, sheet, &src, &all);
        SDL_RenderFlush(&renderer_);
        SDL_SetTextureBlendMode(sheet, SDL_BLENDMODE_BLEND);
        SDL_SetTextureBlendMode(made.get(), SDL_BLENDMODE_BLEND);
        SDL_SetRenderTarget(&renderer_, target);
        found = pictures_.emplace(key, std::move(made)).first;
    }
    SDL_RenderCopy(&renderer_, found->second.get(), nullptr, &dst);
}

} // namespace hex::sdl
