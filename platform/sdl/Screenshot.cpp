/*
 * Renders one frame of a scene into memory and stores it as a PNG. renderOffscreen() fits the
 * scene to the picture's size, paints it with a software renderer and hands over the surface.
 * saveScreenshot() encodes that surface into a string through a custom SDL_RWops, then writes the
 * string with a stream whose state is checked.
 */
#include "platform/sdl/Screenshot.h"

#include <SDL_image.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/core/Scene.h"
#include "platform/sdl/ScreenFit.h"
#include "platform/sdl/SdlLibraries.h"

namespace hex::sdl {

SurfacePtr renderOffscreen(Scene& scene, glm::ivec2 size, const OverlayState& overlay) {
    const SdlLibraries libraries(0);
    const AssetPaths assets = locateAssets();
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) fail("cannot make a " + std::to_string(size.x) + "x" + std::to_string(size.y) + " picture");
    // The renderer draws into the surface's own pixels, so it must go before the surface does.
    RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
    if (!renderer) fail("cannot make a software renderer for the picture");
    {
        // The block ends the painter while its renderer still exists.
        FramePainter painter(*renderer, assets);
        const glm::vec2 pixels(size);
        // The scene keeps this size afterwards, so it must be fitted again before it is drawn to a
        // window.
        fitToScreen(scene, pixels);
        FallbackCamera fallback;
        fallback.follow(scene, pixels, 0.0f);
        SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer.get());
        painter.draw(scene, viewOf(scene, fallback, pixels), overlay);
        SDL_RenderPresent(renderer.get());
    }
    return surface;
}

namespace {

// IMG_SavePNG does not notice a write that fails (a full disk, /dev/full): the picture is
// encoded into memory and written by us, and the write is checked.
std::size_t appendBytes(SDL_RWops* rw, const void* data, std::size_t size, std::size_t count) {
    // data1 points at encodePng's string. The result counts items, not bytes, as SDL expects of a
    // write.
    static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
    return count;
}

int freeBuffer(SDL_RWops* rw) {
    // Only the SDL_RWops is freed; the string belongs to encodePng.
    SDL_FreeRW(rw);
    return 0;
}

std::string encodePng(SDL_Surface& picture) {
    std::string bytes;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) fail("cannot make a buffer for the screenshot");
    rw->type = SDL_RWOPS_UNKNOWN;
    // The size is unknown, and seeking and reading are refused: the encoder can only append.
    rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
    rw->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    rw->read = [](SDL_RWops*, void*, std::size_t, std::size_t) -> std::size_t { return 0; };
    rw->write = appendBytes;
    rw->close = freeBuffer;
    rw->hidden.unknown.data1 = &bytes;
    // The 1 has SDL_image close rw, which ends in freeBuffer, so closing it here as well would
    // free it twice.
    if (IMG_SavePNG_RW(&picture, rw, 1) != 0)
        fail(std::string("cannot encode the screenshot: ") + IMG_GetError());
    return bytes;
}

} // namespace

void saveScreenshot(Scene& scene, const std::filesystem::path& file, glm::ivec2 size) {
    const SurfacePtr picture = renderOffscreen(scene, size);
    // The libraries held by renderOffscreen ended with that call, so the encoding holds its own.
    const SdlLibraries libraries(0);
    const std::string png = encodePng(*picture);
    // Writing the file is no SDL call: the reason is the system's.
    errno = 0;
    std::ofstream out(file, std::ios::binary);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    // Closing writes out what is still buffered, so a late failure shows in the check below.
    out.close();
    if (!out)
        throw SdlError("cannot write the screenshot \"" + file.string() +
                       "\": " + (errno ? std::strerror(errno) : "the write failed"));
}

} // namespace hex::sdl
