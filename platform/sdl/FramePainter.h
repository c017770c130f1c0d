#pragma once
// Draws one whole frame of a scene into the renderer's target (step 8 of the frame): the sky,
// the tile layers, the sprites and lines, the canvases, then the overlays: the debug view (frame
// counter, frames per second, collider outlines) and the pause screen. Shared by the window and
// the off-screen screenshot; it does not present.
//
// The sky, tiles, sprites and lines are drawn at the art's own resolution into a picture kept
// for the purpose (ArtFrame), which is then scaled up onto the target once by a whole number;
// the canvases and overlays are drawn over it at the target's resolution, so text stays crisp.
// A frame allocates nothing once its textures and buffers have grown to the scene.
//
// Owns the art it draws with (sprite sheets, tileset images, text textures) for one renderer:
// destroy it before the renderer.
#include <cstdint>

#include <SDL.h>

#include "platform/sdl/Assets.h"
#include "platform/sdl/Backdrop.h"
#include "platform/sdl/ColliderOverlay.h"
#include "platform/sdl/Paint.h"
#include "platform/sdl/SpriteAtlas.h"
#include "platform/sdl/TextCache.h"
#include "platform/sdl/TilePainter.h"
#include "platform/sdl/Warnings.h"
#include "platform/sdl/WidgetPainter.h"
#include "platform/sdl/WorldPainter.h"
#include "platform/sdl/WorldView.h"

namespace hex {
class Scene;
}

namespace hex::sdl {

struct OverlayState {
    bool debug = false;     // F1
    bool paused = false;    // Esc
    bool menuShown = false; // a pause menu of its own is drawn on top: the veil only
    double fps = 0.0;
    std::uint64_t frames = 0;
};

class FramePainter {
public:
    // Loads the sprite manifest and sheets: AtlasError when they are broken. Without a manifest
    // at all it says so once and draws no sprites.
    FramePainter(SDL_Renderer& renderer, const AssetPaths& assets);

    // The scene's canvases must already fit the target (fitToScreen); `view` maps the world onto
    // the whole target (viewOf).
    void draw(const Scene& scene, const WorldView& view, const OverlayState& overlay);

    // The widgets of another scene's canvases (the screens over the game), fitted already.
    void drawWidgets(const Scene& scene) { widgets_.draw(scene); }

    const SpriteAtlas& atlas() const { return atlas_; }
    const Warnings& warnings() const { return warnings_; }

private:
    // The art picture for `frame`, made again only when its size changes.
    SDL_Texture* artTarget(const ArtFrame& frame);
    void drawWorld(const Scene& scene, const WorldView& art);
    void scaleUp(SDL_Texture& picture, const ArtFrame& frame, glm::vec2 screenSize);
    void drawDebug(const Scene& scene, const WorldView& view, const OverlayState& overlay);
    void drawPause(const WorldView& view, bool veilOnly);

    SDL_Renderer& renderer_;
    Brush brush_;
    TexturePtr art_;
    glm::ivec2 artSize_{0, 0};
    Warnings warnings_;
    SpriteAtlas atlas_;
    TextCache text_;
    Backdrop backdrop_;
    TilePainter tiles_;
    WorldPainter world_;
    WidgetPainter widgets_;
    ColliderOverlay colliders_;
};

} // namespace hex::sdl
