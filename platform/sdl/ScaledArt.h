#pragma once
// Sprite frames scaled and tinted once to the size and colour the interface shows them in, so
// the widgets draw them by plain copies: SDL's software renderer scales or tints a blended copy
// pixel by pixel on a slow path, three to four times the cost of a plain one, which made the
// touch sticks the dearest part of a frame. A picture is made the first time a frame part is
// shown at a size and tint and kept until the screen changes size (widget sizes follow the
// screen), so a state seen again (a stick touched, then let go) costs nothing. At most
// kMaxPictures are kept: past that (a long fade leaves one per step) parts are scaled as they
// are drawn. Made by drawing into a texture: needs a renderer with render targets.
//
// Belongs to one renderer; destroy it before the renderer. Main thread only.
#include <cstdint>
#include <map>
#include <tuple>

#include <SDL.h>
#include <glm/ext/vector_int2.hpp>

#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SpriteAtlas.h"

namespace hex::sdl {

class ScaledArt {
public:
    static constexpr std::size_t kMaxPictures = 256;

    explicit ScaledArt(SDL_Renderer& renderer) : renderer_(renderer) {}

    // Starts a frame on a screen `pixels` large: drops the pictures of another screen size.
    void beginFrame(glm::ivec2 pixels);
    // `src` (sheet pixels) of `frame`'s sheet drawn over `dst` (whole screen pixels), tinted.
    void draw(const SpriteFrame& frame, const SDL_Rect& src, const SDL_Rect& dst, SDL_Color tint);

    std::size_t size() const { return pictures_.size(); }

private:
    using Key = std::tuple<const SpriteSheet*, int, int, int, int, int, int, std::uint32_t>;

    SDL_Renderer& renderer_;
    std::map<Key, TexturePtr> pictures_;
    glm::ivec2 screen_{0, 0};
};

} // namespace hex::sdl
