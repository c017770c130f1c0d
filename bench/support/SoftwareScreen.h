#pragma once
// What a machine without a GPU draws on, and the screenshot: SDL's software renderer drawing
// into a picture of the window's size (1280 x 720 by default) through the game's FramePainter,
// one whole frame at a time as the window loop draws it. For the drawing benchmarks; SDL's
// video must be up (SdlLibraries) for as long as the screen lives.
#include <memory>

#include <glm/ext/vector_int2.hpp>

#include "platform/sdl/FramePainter.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/WorldView.h"

namespace hex {
class Scene;
}

namespace hex::bench {

class SoftwareScreen {
public:
    explicit SoftwareScreen(glm::ivec2 size = {1280, 720});
    // False when SDL could not make the picture or its renderer (SDL_GetError says why).
    bool ready() const { return painter_ != nullptr; }

    // One frame of `scene` as the window draws it: laid out for the screen, seen through its
    // camera (or the fallback one), cleared, painted and presented.
    void draw(Scene& scene);
    SDL_Surface& picture() { return *surface_; }

private:
    glm::ivec2 size_;
    sdl::SurfacePtr surface_;
    sdl::RendererPtr renderer_;
    std::unique_ptr<sdl::FramePainter> painter_;
    sdl::FallbackCamera fallback_;
};

} // namespace hex::bench
