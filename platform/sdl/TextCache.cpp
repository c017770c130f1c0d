#include "platform/sdl/TextCache.h"

#include <algorithm>

namespace hex::sdl {

TextCache::TextCache(SDL_Renderer& renderer, std::filesystem::path fontFile)
    : renderer_(renderer), fontFile_(std::move(fontFile)) {
}

TTF_Font& TextCache::font(int pixelSize) {
    auto found = fonts_.find(pixelSize);
    if (found != fonts_.end()) return *found->second;
    FontPtr opened(TTF_OpenFont(fontFile_.c_str(), pixelSize));
    if (!opened) fail("cannot open the font \"" + fontFile_.string() + "\"");
    TTF_SetFontHinting(opened.get(), TTF_HINTING_LIGHT);
    return *fonts_.emplace(pixelSize, std::move(opened)).first->second;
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
        SurfacePtr surface(TTF_RenderUTF8_Blended_Wrapped(&font(pixelSize), utf8.c_str(), colour, 0));
        if (!surface) fail("cannot render the label \"" + utf8 + "\"");
        Label label;
        label.texture.reset(SDL_CreateTextureFromSurface(&renderer_, surface.get()));
        if (!label.texture) fail("cannot make a texture for the label \"" + utf8 + "\"");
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
