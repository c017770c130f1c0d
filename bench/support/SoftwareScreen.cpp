/*
 * Stacks a painter on a software renderer on a surface, then runs each frame through layout,
 * camera, clear, paint and present.
 */
#include "bench/support/SoftwareScreen.h"

#include "platform/core/Scene.h"
#include "platform/sdl/ScreenFit.h"

namespace hex::bench {

// Members are built in declaration order and destroyed in reverse, so the renderer goes before the
// surface it draws into.
SoftwareScreen::SoftwareScreen(glm::ivec2 size)
    : size_(size), surface_(SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888)),
      renderer_(surface_ ? SDL_CreateSoftwareRenderer(surface_.get()) : nullptr) {
    if (renderer_) painter_ = std::make_unique<sdl::FramePainter>(*renderer_, sdl::locateAssets());
}

void SoftwareScreen::draw(Scene& scene) {
    const glm::vec2 pixels(size_);
    sdl::fitToScreen(scene, pixels);
    fallback_.follow(scene, pixels, scene.deltaTime());
    SDL_RenderClear(renderer_.get());
    painter_->draw(scene, sdl::viewOf(scene, fallback_, pixels), sdl::OverlayState{});
    SDL_RenderPresent(renderer_.get()); // the software renderer draws its queue here
}

} // namespace hex::bench
