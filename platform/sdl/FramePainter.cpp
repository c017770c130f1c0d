#include "platform/sdl/FramePainter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/core/Scene.h"
#include "platform/sdl/DrawIndex.h"
#include "platform/sdl/Paint.h"
#include "platform/tilemap/TiledObjects.h"

namespace hex::sdl {
namespace {

// The background colour the level was drawn on in Tiled, from the first active TiledObjects
// whose map sets one.
std::optional<Color> mapBackground(const Scene& scene) {
    for (const TiledObjects* objects : DrawIndex::of(scene).tiledObjects())
        if (objects->gameObject().activeInHierarchy())
            if (auto colour = objects->backgroundColor()) return colour;
    return std::nullopt;
}

// The art, or none when the asset folder has no manifest at all (said once; the game runs on
// without pictures). A manifest that is there but broken stays an error.
SpriteAtlas artOrNone(SDL_Renderer& renderer, const std::filesystem::path& manifest, Warnings& warnings) {
    std::error_code error;
    if (std::filesystem::exists(manifest, error)) return SpriteAtlas(renderer, manifest);
    warnings.report("no sprite manifest \"" + manifest.generic_string() +
                    "\" (build the `assets` target, or set HEXGUN_ASSETS); playing without art");
    warnings.mute("the sprite manifest");
    return SpriteAtlas();
}

Uint8 channel(float c) {
    return static_cast<Uint8>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}

// One axis of scaling the art picture up: the picture's pixels from `origin` (the screen
// position of its first pixel, zero or less) `scale` screen pixels each, cut to `screen` pixels.
// Pieces: a pixel cut by the screen's start, the whole pixels, a pixel cut by its end. Each
// piece lies wholly on the screen: SDL's software renderer makes a scratch picture for any
// scaled copy it must clip. A cut pixel goes with its whole neighbour, so every piece is scaled
// (a piece copied one to one among scaled ones would make SDL rebuild the picture's blit setup,
// an allocation, twice a frame).
struct Piece {
    int from, count; // art pixels
    int at, length;  // screen pixels
};

int pieces(int origin, int scale, int screen, Piece (&out)[3]) {
    int n = 0;
    int first = -origin / scale; // the pixel under screen pixel 0
    if (origin + first * scale < 0) {
        out[n++] = {first, 1, 0, std::min(origin + (first + 1) * scale, screen)};
        ++first;
    }
    const int end = std::max(first, (screen - origin) / scale); // past the last whole pixel
    if (end > first) out[n++] = {first, end - first, origin + first * scale, (end - first) * scale};
    const int done = origin + end * scale;
    if (done < screen && done >= 0) out[n++] = {end, 1, done, screen - done};
    if (scale == 1) return n; // nothing is cut
    const bool cutStart = origin < 0 && out[0].at == 0 && out[0].count == 1 && n > 1;
    Piece* whole = cutStart ? &out[1] : &out[0];
    if (cutStart && whole->count > 1) {
        ++out[0].count;
        out[0].length += scale;
        ++whole->from, --whole->count, whole->at += scale, whole->length -= scale;
    }
    Piece& last = out[n - 1];
    if (&last != whole && last.count == 1 && whole->count > 1) {
        --last.from, ++last.count, last.at -= scale, last.length += scale;
        --whole->count, whole->length -= scale;
    }
    return n;
}

} // namespace

FramePainter::FramePainter(SDL_Renderer& renderer, const AssetPaths& assets)
    : renderer_(renderer), brush_(renderer), atlas_(artOrNone(renderer, assets.manifest(), warnings_)),
      text_(renderer, assets.font), backdrop_(renderer), tiles_(renderer, assets.spriteDir, warnings_),
      world_(brush_, atlas_, warnings_), widgets_(brush_, atlas_, text_, warnings_), colliders_(brush_) {
}

SDL_Texture* FramePainter::artTarget(const ArtFrame& frame) {
    const glm::ivec2 size(frame.art.screenSize);
    if (art_ && size == artSize_) return art_.get();
    art_.reset(
        SDL_CreateTexture(&renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, size.x, size.y));
    if (!art_)
        fail("cannot make the " + std::to_string(size.x) + "x" + std::to_string(size.y) + " art picture");
    // Copied over what is under it and scaled by whole pixels: no blending, no smoothing.
    SDL_SetTextureBlendMode(art_.get(), SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(art_.get(), SDL_ScaleModeNearest);
    artSize_ = size;
    return art_.get();
}

void FramePainter::drawWorld(const Scene& scene, const WorldView& art) {
    SDL_SetRenderDrawBlendMode(&renderer_, SDL_BLENDMODE_BLEND);
    if (const auto colour = mapBackground(scene)) {
        SDL_SetRenderDrawColor(&renderer_, channel(colour->r), channel(colour->g), channel(colour->b), 255);
        SDL_RenderClear(&renderer_);
    } else {
        backdrop_.draw(art);
    }
    tiles_.draw(scene, art);
    world_.draw(scene, art);
}

void FramePainter::scaleUp(SDL_Texture& picture, const ArtFrame& frame, glm::vec2 screenSize) {
    Piece across[3], down[3];
    const int nx = pieces(frame.offset.x, frame.scale, static_cast<int>(screenSize.x), across);
    const int ny = pieces(frame.offset.y, frame.scale, static_cast<int>(screenSize.y), down);
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const SDL_Rect src{across[i].from, down[j].from, across[i].count, down[j].count};
            const SDL_Rect dst{across[i].at, down[j].at, across[i].length, down[j].length};
            SDL_RenderCopy(&renderer_, &picture, &src, &dst);
        }
}

void FramePainter::draw(const Scene& scene, const WorldView& view, const OverlayState& overlay) {
    const ArtFrame frame = artFrameOf(view);
    SDL_Texture* screen = SDL_GetRenderTarget(&renderer_);
    SDL_Texture* art = artTarget(frame);
    SDL_SetRenderTarget(&renderer_, art);
    drawWorld(scene, frame.art);
    SDL_SetRenderTarget(&renderer_, screen);
    scaleUp(*art, frame, view.screenSize);
    SDL_SetRenderDrawBlendMode(&renderer_, SDL_BLENDMODE_BLEND);
    if (overlay.debug) colliders_.draw(scene, view);
    widgets_.draw(scene);
    if (overlay.debug) drawDebug(scene, view, overlay);
    if (overlay.paused) drawPause(view, overlay.menuShown);
}

void FramePainter::drawDebug(const Scene& scene, const WorldView& view, const OverlayState& overlay) {
    const int size = std::max(14, static_cast<int>(view.screenSize.y / 40.0f));
    char line[160];
    std::snprintf(line, sizeof line, "frame %llu   %.1f fps   game %.2f s   x%.2f",
                  static_cast<unsigned long long>(overlay.frames), overlay.fps,
                  static_cast<double>(scene.time()), static_cast<double>(scene.timeScale()));
    char counts[160];
    std::snprintf(counts, sizeof counts, "objects %zu   drawn %zu   tiles %zu   colliders %zu",
                  scene.objects().size(), world_.drawnLastFrame(), tiles_.tilesDrawnLastFrame(),
                  colliders_.shapesLastFrame());
    // A panel in the top middle, clear of the corners where the interface lives.
    const float pad = static_cast<float>(size) * 0.5f;
    const glm::vec2 a = widgets_.measure(line, size), b = widgets_.measure(counts, size);
    const float width = std::max(a.x, b.x) + 2.0f * pad;
    const float left = std::round((view.screenSize.x - width) * 0.5f);
    brush_.fillRect({left, 0.0f, width, a.y + b.y + 2.0f * pad}, SDL_Color{0x1a, 0x12, 0x25, 0xb0});
    widgets_.label(line, size, SDL_Color{0xff, 0xf4, 0xd1, 0xff}, {left + pad, pad});
    widgets_.label(counts, size, SDL_Color{0xb9, 0xf3, 0xff, 0xff}, {left + pad, pad + a.y});
}

void FramePainter::drawPause(const WorldView& view, bool veilOnly) {
    const glm::vec2 s = view.screenSize;
    brush_.fillRect({0.0f, 0.0f, s.x, s.y}, SDL_Color{0x1a, 0x12, 0x25, 0x99});
    if (veilOnly) return;
    const int big = std::max(24, static_cast<int>(s.y / 9.0f));
    const int small = std::max(14, static_cast<int>(s.y / 32.0f));
    widgets_.label("暂停  PAUSED", big, SDL_Color{0xff, 0xf4, 0xd1, 0xff}, s * 0.5f, {0.5f, 0.75f});
    widgets_.label("Esc 继续 / resume    F11 全屏 / full screen    F1 调试 / debug", small,
                   SDL_Color{0xd6, 0xcc, 0xe8, 0xff},
                   {s.x * 0.5f, s.y * 0.5f + static_cast<float>(big) * 0.5f}, {0.5f, 0.0f});
}

} // namespace hex::sdl
