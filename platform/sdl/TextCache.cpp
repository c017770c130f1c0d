#include "platform/sdl/TextCache.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <utility>
#include <vector>

namespace hex::sdl {

TextCache::TextCache(SDL_Renderer& renderer, std::filesystem::path fontFile)
    : renderer_(renderer), fontFile_(std::move(fontFile)) {
}

namespace {

// The code points of UTF-8 text; a malformed byte stands for itself.
std::vector<Uint32> codePoints(const std::string& utf8) {
    std::vector<Uint32> out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        Uint32 c = extra ? lead & (0x3Fu >> extra) : lead;
        std::size_t j = i + 1;
        for (int k = 0; k < extra && j < utf8.size(); ++k, ++j)
            c = c << 6 | (static_cast<unsigned char>(utf8[j]) & 0x3Fu);
        out.push_back(c);
        i = j;
    }
    return out;
}

} // namespace

TTF_Font* TextCache::font(int pixelSize) {
    if (fontFile_.empty() || fontFailed_) return nullptr; // no font was found: the finder said so
    auto found = fonts_.find(pixelSize);
    if (found != fonts_.end()) return found->second.get();
    FontPtr opened(TTF_OpenFont(fontFile_.c_str(), pixelSize));
    if (!opened) {
        fontFailed_ = true;
        std::cerr << "hexgun: cannot open the font \"" << fontFile_.string() << "\" (" << TTF_GetError()
                  << "); playing without labels\n";
        return nullptr;
    }
    TTF_SetFontHinting(opened.get(), TTF_HINTING_LIGHT);
    return fonts_.emplace(pixelSize, std::move(opened)).first->second.get();
}

void TextCache::checkGlyphs(TTF_Font& font, const std::string& utf8) {
    if (glyphsMissing_) return;
    for (const Uint32 c : codePoints(utf8)) {
        if (c == '\n' || TTF_GlyphIsProvided32(&font, c)) continue;
        glyphsMissing_ = true;
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
        std::cerr << "hexgun: the font \"" << fontFile_.string()
                  << "\" lacks some of the labels' characters (" << code << " in \"" << utf8
                  << "\"); they show as boxes (set HEXGUN_FONT to a font that has them)\n";
        return;
    }
}

TextTexture TextCache::get(std::string_view text, int pixelSize, SDL_Color colour) {
    if (text.empty()) return {};
    pixelSize = std::clamp(pixelSize, 4, 512);
    const std::uint32_t rgba = (std::uint32_t{colour.r} << 24) | (std::uint32_t{colour.g} << 16) |
                               (std::uint32_t{colour.b} << 8) | colour.a;
    Key key{std::string(text), pixelSize, rgba};
    auto found = labels_.find(key);
    if (found == labels_.end()) {
        // Blended (anti-aliased) and wrapped only at the newlines the text has.
        const std::string& utf8 = std::get<0>(key);
        TTF_Font* f = font(pixelSize);
        if (!f) return {};
        checkGlyphs(*f, utf8);
        SurfacePtr surface(TTF_RenderUTF8_Blended_Wrapped(f, utf8.c_str(), colour, 0));
        Label label;
        if (surface) label.texture.reset(SDL_CreateTextureFromSurface(&renderer_, surface.get()));
        if (!label.texture) {
            if (!std::exchange(renderFailed_, true))
                std::cerr << "hexgun: cannot draw the label \"" << utf8 << "\" (" << SDL_GetError()
                          << "); labels that do not draw are left out\n";
            return {};
        }
        SDL_SetTextureBlendMode(label.texture.get(), SDL_BLENDMODE_BLEND);
        label.width = surface->w;
        label.height = surface->h;
        found = labels_.emplace(std::move(key), std::move(label)).first;
    }
    found->second.lastUsed = frame_;
    return {found->second.texture.get(), found->second.width, found->second.height};
}

void TextCache::endFrame() {
    std::erase_if(labels_,
                  [this](const auto& entry) { return frame_ - entry.second.lastUsed > kKeepFrames; });
    ++frame_;
}

} // namespace hex::sdl
