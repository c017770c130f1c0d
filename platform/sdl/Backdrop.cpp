#include "platform/sdl/Backdrop.h"

#include <algorithm>
#include <cmath>

namespace hex::sdl {
namespace {

constexpr SDL_Color kZenith{0x2f, 0x3f, 0x7a, 0xff};
constexpr SDL_Color kHorizon{0xa9, 0xc8, 0xe8, 0xff};
constexpr int kSkyRows = 256;
constexpr float kColumn = 1.0f; // art pixels per hill column
// SDL copies the rects of one call into a scratch buffer, on the stack up to 128 bytes and on
// the heap beyond: the columns go in batches that fit.
constexpr std::size_t kColumnsPerCall = 128 / sizeof(SDL_FRect) - 1;

Uint8 mix(Uint8 a, Uint8 b, float t) {
    return static_cast<Uint8>(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t +
                              0.5f);
}

TexturePtr makeSky(SDL_Renderer& renderer) {
    SurfacePtr column(SDL_CreateRGBSurfaceWithFormat(0, 1, kSkyRows, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!column) return nullptr;
    auto* pixels = static_cast<Uint32*>(column->pixels);
    for (int y = 0; y < kSkyRows; ++y) {
        const float t = static_cast<float>(y) / static_cast<float>(kSkyRows - 1);
        pixels[y * (column->pitch / 4)] = 0xff000000u | (Uint32{mix(kZenith.r, kHorizon.r, t)} << 16) |
                                          (Uint32{mix(kZenith.g, kHorizon.g, t)} << 8) |
                                          mix(kZenith.b, kHorizon.b, t);
    }
    TexturePtr sky(SDL_CreateTextureFromSurface(&renderer, column.get()));
    if (sky) {
        SDL_SetTextureBlendMode(sky.get(), SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(sky.get(), SDL_ScaleModeLinear);
    }
    return sky;
}

} // namespace

void Backdrop::draw(const WorldView& view) {
    const glm::vec2 s = view.screenSize;
    if (!sky_) sky_ = makeSky(renderer_);
    if (SDL_Texture* sky = skyPicture(glm::ivec2(s))) SDL_RenderCopy(&renderer_, sky, nullptr, nullptr);
    hills(view, 0.15f, 0.55f, 2.2f, 0.0f, SDL_Color{0x7e, 0x8c, 0xc0, 0xff});
    hills(view, 0.35f, 0.70f, 1.6f, 2.7f, SDL_Color{0x59, 0x57, 0x8f, 0xff});
}

SDL_Texture* Backdrop::skyPicture(glm::ivec2 size) {
    if (stretched_ && size == stretchedSize_) return stretched_.get();
    if (!sky_) return nullptr;
    stretched_.reset(
        SDL_CreateTexture(&renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, size.x, size.y));
    if (!stretched_) return nullptr;
    SDL_SetTextureBlendMode(stretched_.get(), SDL_BLENDMODE_NONE);
    SDL_Texture* target = SDL_GetRenderTarget(&renderer_);
    SDL_SetRenderTarget(&renderer_, stretched_.get());
    SDL_RenderCopy(&renderer_, sky_.get(), nullptr, nullptr);
    SDL_SetRenderTarget(&renderer_, target);
    stretchedSize_ = size;
    return stretched_.get();
}

// A band of hills whose crest sits `horizon` (0..1 of the screen height, at a view centred on
// y = 0) down the screen, `height` world units tall, moving `parallax` times as fast as the level.
void Backdrop::hills(const WorldView& view, float parallax, float horizon, float height, float seed,
                     SDL_Color colour) {
    const float ppu = view.pixelsPerUnit();
    const glm::vec2 s = view.screenSize;
    const float base = s.y * horizon + view.center.y * ppu * parallax;
    columns_.clear();
    // Columns sit on a grid that moves with the hills, so they slide rather than shimmer.
    const float shift = std::fmod(view.center.x * parallax * ppu, kColumn);
    for (float x = -shift - kColumn; x < s.x; x += kColumn) {
        const float worldX = view.center.x * parallax + (x + kColumn * 0.5f - s.x * 0.5f) / ppu;
        const float crest = height * (0.55f * std::sin(worldX * 0.23f + seed) +
                                      0.3f * std::sin(worldX * 0.61f + seed * 1.7f) +
                                      0.15f * std::sin(worldX * 1.37f + seed * 0.3f));
        const float top = std::round(base - crest * ppu);
        if (top < s.y) columns_.push_back({x, top, kColumn, s.y - top});
    }
    SDL_SetRenderDrawColor(&renderer_, colour.r, colour.g, colour.b, colour.a);
    for (std::size_t at = 0; at < columns_.size(); at += kColumnsPerCall)
        SDL_RenderFillRectsF(&renderer_, columns_.data() + at,
                             static_cast<int>(std::min(kColumnsPerCall, columns_.size() - at)));
}

} // namespace hex::sdl
