#pragma once
// Text drawn glyph by glyph from the game's font through SDL_ttf: each glyph is rendered once
// per pixel size, in white, and tinted when drawn, so a label whose text changes every frame (a
// score, a clock) costs lookups and copies, never a new texture. Lines break at the newlines the
// text has; glyphs stand side by side by their advances (no kerning). Fonts are opened once per
// pixel size; glyphs are kept for the cache's life (a game uses a bounded set of them).
//
// A game without a usable font still runs: an empty font path (none was found, and the finder
// said so) or a file that does not open as a font draws no label and measures 0 x 0; a glyph
// that does not render is left out; a font that lacks some of a label's characters draws them as
// its boxes. Each of these is said once on stderr.
//
// Belongs to one renderer; destroy it before the renderer. Main thread only.
#include <array>
#include <cstddef>
#include <filesystem>
#include <map>
#include <string_view>

#include <glm/ext/vector_int2.hpp>

#include "platform/sdl/OrientedArt.h"
#include "platform/sdl/SdlHandles.h"

namespace hex::sdl {

class TextCache {
public:
    // Opening is lazy: a missing or unreadable font is reported by the first measure() or draw().
    TextCache(SDL_Renderer& renderer, std::filesystem::path fontFile);

    // The size in pixels of `text` (UTF-8) at `pixelSize` (held to 4..512); empty text, and any
    // text without a usable font, is 0 x 0.
    glm::ivec2 measure(std::string_view text, int pixelSize);
    // Draws `text` with its top-left corner at `at`, in `colour` (RGBA).
    void draw(std::string_view text, int pixelSize, SDL_Color colour, glm::ivec2 at);

    // Glyphs rendered so far, over all sizes.
    std::size_t glyphCount() const;

private:
    struct Glyph {
        // Empty for a glyph with no ink (a space). One copy for each tint slot: see OrientedArt
        // on why a texture never switches its modulation.
        std::array<TexturePtr, kTintSlots> copies;
        int width = 0, height = 0, advance = 0;
    };
    struct Face {
        FontPtr font;
        int height = 0, lineSkip = 0;
        std::map<char32_t, Glyph> glyphs;
    };

    // nullptr when the font does not open (said once).
    Face* face(int pixelSize);
    const Glyph& glyph(Face& face, char32_t c);

    SDL_Renderer& renderer_;
    std::filesystem::path fontFile_;
    std::map<int, Face> faces_;
    bool fontFailed_ = false, glyphsMissing_ = false, renderFailed_ = false;
};

} // namespace hex::sdl
