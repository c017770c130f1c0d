#pragma once
// Text labels as textures, rendered through SDL_ttf from the game's font and kept by
// (text, pixel size, colour): a label that stays the same costs one lookup a frame. Labels not
// drawn for a while (a score that moved on) are dropped by endFrame(). Fonts are opened once
// per pixel size.
//
// Belongs to one renderer; destroy it before the renderer. Main thread only.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/sdl/SdlHandles.h"

namespace hex::sdl {

struct TextTexture {
    SDL_Texture* texture = nullptr; // owned by the cache; valid until the next endFrame()
    int width = 0;                  // pixels
    int height = 0;
};

class TextCache {
public:
    // Frames a label may go undrawn before its texture is freed.
    static constexpr std::uint64_t kKeepFrames = 120;

    // Opening is lazy: a missing or unreadable font is reported by the first get().
    TextCache(SDL_Renderer& renderer, std::filesystem::path fontFile);

    // The label in `colour` (RGBA) at `pixelSize` (held to 4..512). Empty text gives a texture
    // of nullptr and size 0. Throws SdlError naming the font file if it cannot be opened.
    TextTexture get(std::string_view text, int pixelSize, SDL_Color colour);
    void endFrame();

    std::size_t size() const { return labels_.size(); }

private:
    struct Label {
        TexturePtr texture;
        int width = 0, height = 0;
        std::uint64_t lastUsed = 0;
    };
    using Key = std::tuple<std::string, int, std::uint32_t>;

    TTF_Font& font(int pixelSize);

    SDL_Renderer& renderer_;
    std::filesystem::path fontFile_;
    std::map<int, FontPtr> fonts_;
    std::map<Key, Label> labels_;
    std::uint64_t frame_ = 0;
};

} // namespace hex::sdl
