#include "platform/sdl/Screenshot.h"

#include <SDL_image.h>

#include "platform/core/Scene.h"
#include "platform/sdl/ScreenFit.h"
#include "platform/sdl/SdlLibraries.h"

namespace hex::sdl {

SurfacePtr renderOffscreen(Scene& scene, glm::ivec2 size, const OverlayState& overlay) {
    const SdlLibraries libraries(0);
    const AssetPaths assets = locateAssets();
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) fail("cannot make a " + std::to_string(size.x) + "x" + std::to_string(size.y) + " picture");
    RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
    if (!renderer) fail("cannot make a software renderer for the picture");
    {
        FramePainter painter(*renderer, assets);
        const glm::vec2 pixels(size);
        fitToScreen(scene, pixels);
        FallbackCamera fallback;
        fallback.follow(scene, pixels.x / pixels.y, 0.0f);
        SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer.get());
        painter.draw(scene, viewOf(scene, fallback, pixels), overlay);
        SDL_RenderPresent(renderer.get());
    }
    return surface;
}

void saveScreenshot(Scene& scene, const std::filesystem::path& file, glm::ivec2 size) {
    const SurfacePtr picture = renderOffscreen(scene, size);
    const SdlLibraries libraries(0);
    if (IMG_SavePNG(picture.get(), file.c_str()) != 0)
        fail("cannot write the screenshot \"" + file.string() + "\"");
}

} // namespace hex::sdl
