#pragma once
// Text labels as textures, rendered through SDL_ttf from the game's font and kept by
// (text, pixel size, colour): a label that stays the same costs one lookup a frame. Labels not
// drawn for a while (a score that moved on) are dropped by endFrame(). Fonts are opened once
// per pixel size.
//
// A game without a usable font still runs: an empty font path (none was found, and the finder
// said so), a file that does not open as a font, or a label that does not render draws no label;
// a font that lacks some of a label's characters draws what it has. Each of these is said once
// on stderr.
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

    // The label in `colour` (RGBA) at `pixelSize` (held to 4..512). Empty text, and any label
    // without a usable font, gives a texture of nullptr and size 0.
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

    // nullptr when the font does not open (said once).
    TTF_Font* font(int pixelSize);
    void checkGlyphs(TTF_Font& font, const std::string& utf8);

    SDL_Renderer& renderer_;
    std::filesystem::path fontFile_;
    std::map<int, FontPtr> fonts_;
    std::map<Key, Label> labels_;
    std::uint64_t frame_ = 0;
    bool fontFailed_ = false, glyphsMissing_ = false, renderFailed_ = false;
};

} // namespace hex::sdl
