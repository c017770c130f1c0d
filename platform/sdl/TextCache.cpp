/*
 * Lays out UTF-8 text from glyph textures made on first use. measure() and draw() walk a string
 * the same way: face() finds or opens the font for the size, nextCodePoint() decodes, glyph()
 * finds or renders, and the glyph's advance moves along the line. Sharing these steps keeps
 * measured and drawn lines in step. Failures are remembered in flags or as empty glyphs, so they
 * are not retried or reported for every label.
 */
#include "platform/sdl/TextCache.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <utility>

namespace hex::sdl {
namespace {

constexpr char32_t kReplacement = 0xfffd;

// The code point starting at `text[at]`, moving `at` past it; a malformed sequence reads as one
// replacement character per byte.
char32_t nextCodePoint(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) return lead;
    // The lead byte tells how many bytes follow; a continuation byte (0x80 to 0xbf) cannot start a
    // sequence and gives -1.
    const int extra = lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : lead >= 0xc0 ? 1 : -1;
    if (extra < 0 || lead > 0xf4 || at + static_cast<std::size_t>(extra) > text.size()) return kReplacement;
    // The mask keeps the lead byte's payload bits. For the bytes e2 82 ac, extra is 2 and the mask
    // 0x0f, so c goes from 0x2 to 0x82 to 0x20ac, the euro sign.
    char32_t c = lead & (0x3f >> extra);
    for (int i = 0; i < extra; ++i) {
        const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
        // Returns before `at` has moved past the lead byte, so decoding resumes at the very next
        // byte and a valid character after a broken sequence is not swallowed.
        if ((next & 0xc0) != 0x80) return kReplacement;
        c = (c << 6) | (next & 0x3f);
    }
    at += static_cast<std::size_t>(extra);
    return c;
}

} // namespace

TextCache::TextCache(SDL_Renderer& renderer, std::filesystem::path fontFile)
    : renderer_(renderer), fontFile_(std::move(fontFile)) {
}

TextCache::Face* TextCache::face(int pixelSize) {
    // The flag is tested before the lookup, so one failed open turns labels off at every size,
    // even those already opened.
    if (fontFile_.empty() || fontFailed_) return nullptr; // no font was found: the finder said so
    // Clamped before the lookup, so requests for 600 and 512 share one face.
    pixelSize = std::clamp(pixelSize, 4, 512);
    auto found = faces_.find(pixelSize);
    if (found != faces_.end()) return &found->second;
    FontPtr opened(TTF_OpenFont(fontFile_.c_str(), pixelSize));
    if (!opened) {
        fontFailed_ = true;
        std::cerr << "hexgun: cannot open the font \"" << fontFile_.string() << "\" (" << TTF_GetError()
                  << "); playing without labels\n";
        return nullptr;
    }
    TTF_SetFontHinting(opened.get(), TTF_HINTING_LIGHT);
    Face made;
    made.height = TTF_FontHeight(opened.get());
    made.lineSkip = TTF_FontLineSkip(opened.get());
    made.font = std::move(opened);
    // Map nodes stay put, so a Face pointer remains valid while other sizes are added.
    return &faces_.emplace(pixelSize, std::move(made)).first->second;
}

const TextCache::Glyph& TextCache::glyph(Face& f, char32_t c) {
    auto found = f.glyphs.find(c);
    if (found != f.glyphs.end()) return found->second;
    Glyph g;
    // The replacement character is left out of this check because it can come from malformed text
    // rather than from a label's own characters.
    if (!glyphsMissing_ && c != kReplacement && !TTF_GlyphIsProvided32(f.font.get(), c)) {
        glyphsMissing_ = true;
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
        std::cerr << "hexgun: the font \"" << fontFile_.string()
                  << "\" lacks some of the labels' characters (" << code
                  << "); they show as boxes (set HEXGUN_FONT to a font that has them)\n";
    }
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    // Without metrics the glyph takes no room on the line.
    if (TTF_GlyphMetrics32(f.font.get(), c, &minX, &maxX, &minY, &maxY, &g.advance) != 0) g.advance = 0;
    // Blended (anti-aliased), white: the colour comes from the tint when drawn.
    const SurfacePtr surface(TTF_RenderGlyph32_Blended(f.font.get(), c, SDL_Color{255, 255, 255, 255}));
    if (surface) {
        for (TexturePtr& kept : g.copies) {
            kept.reset(SDL_CreateTextureFromSurface(&renderer_, surface.get()));
            if (!kept) {
                if (!std::exchange(renderFailed_, true))
                    std::cerr << "hexgun: cannot make a texture for a glyph of the font \""
                              << fontFile_.string() << "\" (" << SDL_GetError()
                              << "); glyphs that do not draw are left out\n";
                // All copies or none: draw() tests only copies[0] before using any slot, so a
                // partly filled set could hand it a null texture.
                for (TexturePtr& made : g.copies)
                    made.reset();
                break;
            }
            SDL_SetTextureBlendMode(kept.get(), SDL_BLENDMODE_BLEND);
        }
        if (g.copies[0]) {
            g.width = surface->w;
            g.height = surface->h;
        }
    }
    // Stored even when it has no texture, so a glyph that failed to render is not tried again on
    // the next frame.
    return f.glyphs.emplace(c, std::move(g)).first->second;
}

glm::ivec2 TextCache::measure(std::string_view text, int pixelSize) {
    Face* f = text.empty() ? nullptr : face(pixelSize);
    if (!f) return {0, 0};
    int width = 0, line = 0, lines = 1;
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = nextCodePoint(text, at);
        if (c == U'\n') {
            width = std::max(width, line);
            line = 0;
            ++lines;
            continue;
        }
        line += glyph(*f, c).advance;
    }
    // The last line has no newline to close it, so it is compared here. Two lines measure one font
    // height plus one line skip, and a trailing newline counts as a further, empty line.
    return {std::max(width, line), f->height + (lines - 1) * f->lineSkip};
}

void TextCache::draw(std::string_view text, int pixelSize, SDL_Color colour, glm::ivec2 at) {
    Face* f = text.empty() ? nullptr : face(pixelSize);
    if (!f) return;
    glm::ivec2 pen = at;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = nextCodePoint(text, i);
        if (c == U'\n') {
            // Back to the left edge of the text, one line skip down.
            pen = {at.x, pen.y + f->lineSkip};
            continue;
        }
        const Glyph& g = glyph(*f, c);
        if (g.copies[0]) {
            const int slot = tintSlot(colour);
            SDL_Texture* texture = g.copies[static_cast<std::size_t>(slot)].get();
            // Slot 0 is drawn without setting a tint; the other slots get the colour just before
            // each copy, since different labels share these textures.
            if (slot != 0) tintTexture(texture, colour);
            const SDL_Rect dst{pen.x, pen.y, g.width, g.height};
            SDL_RenderCopy(&renderer_, texture, nullptr, &dst);
        }
        // Moves on even when nothing was drawn, which is how a space leaves its gap.
        pen.x += g.advance;
    }
}

// A character used at two pixel sizes counts twice, once in each face.
std::size_t TextCache::glyphCount() const {
    std::size_t n = 0;
    for (const auto& [size, f] : faces_)
        n += f.glyphs.size();
    return n;
}

} // namespace hex::sdl
