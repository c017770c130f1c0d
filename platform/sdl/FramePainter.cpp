#include "platform/sdl/FramePainter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/core/Scene.h"
#include "platform/sdl/Paint.h"
#include "platform/tilemap/TiledObjects.h"

namespace hex::sdl {
namespace {

// The background colour the level was drawn on in Tiled, from the first active TiledObjects
// whose map sets one.
std::optional<Color> mapBackground(const Scene& scene) {
    for (const GameObject* o : scene.objects())
        if (o->activeInHierarchy())
            if (const TiledObjects* objects = o->GetComponent<TiledObjects>())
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

} // namespace

FramePainter::FramePainter(SDL_Renderer& renderer, const AssetPaths& assets)
    : renderer_(renderer), atlas_(artOrNone(renderer, assets.manifest(), warnings_)),
      text_(renderer, assets.font), backdrop_(renderer), tiles_(renderer, assets.spriteDir, warnings_),
      world_(renderer, atlas_, warnings_), widgets_(renderer, atlas_, text_, warnings_),
      colliders_(renderer) {
}

void FramePainter::draw(const Scene& scene, const WorldView& view, const OverlayState& overlay) {
    SDL_SetRenderDrawBlendMode(&renderer_, SDL_BLENDMODE_BLEND);
    if (const auto colour = mapBackground(scene)) {
        SDL_SetRenderDrawColor(&renderer_, channel(colour->r), channel(colour->g), channel(colour->b), 255);
        SDL_RenderClear(&renderer_);
    } else {
        backdrop_.draw(view);
    }
    tiles_.draw(scene, view);
    world_.draw(scene, view);
    if (overlay.debug) colliders_.draw(scene, view);
    widgets_.draw(scene);
    if (overlay.debug) drawDebug(scene, view, overlay);
    if (overlay.paused) drawPause(view, overlay.menuShown);
    text_.endFrame();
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
    fillRect(renderer_, {left, 0.0f, width, a.y + b.y + 2.0f * pad}, SDL_Color{0x1a, 0x12, 0x25, 0xb0});
    widgets_.label(line, size, SDL_Color{0xff, 0xf4, 0xd1, 0xff}, {left + pad, pad});
    widgets_.label(counts, size, SDL_Color{0xb9, 0xf3, 0xff, 0xff}, {left + pad, pad + a.y});
}

void FramePainter::drawPause(const WorldView& view, bool veilOnly) {
    const glm::vec2 s = view.screenSize;
    fillRect(renderer_, {0.0f, 0.0f, s.x, s.y}, SDL_Color{0x1a, 0x12, 0x25, 0x99});
    if (veilOnly) return;
    const int big = std::max(24, static_cast<int>(s.y / 9.0f));
    const int small = std::max(14, static_cast<int>(s.y / 32.0f));
    widgets_.label("暂停  PAUSED", big, SDL_Color{0xff, 0xf4, 0xd1, 0xff}, s * 0.5f, {0.5f, 0.75f});
    widgets_.label("Esc 继续 / resume    F11 全屏 / full screen    F1 调试 / debug", small,
                   SDL_Color{0xd6, 0xcc, 0xe8, 0xff},
                   {s.x * 0.5f, s.y * 0.5f + static_cast<float>(big) * 0.5f}, {0.5f, 0.0f});
}

} // namespace hex::sdl
