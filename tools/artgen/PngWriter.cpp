/*
 * Copies each frame's pixels into its grid cell on an in-memory SDL surface, then has SDL_image
 * encode that surface as a PNG.
 */
#include "PngWriter.h"

#include "ArtError.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>

namespace hex::art {

void writeSheetPng(const Sheet& sheet, const std::string& path) {
    // The unique_ptr frees the surface on every way out, including when failAt throws.
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, sheet.imageWidth(), sheet.imageHeight(), 32,
                                       SDL_PIXELFORMAT_RGBA32),
        &SDL_FreeSurface);
    if (!surface) failAt(path, 0, std::string("cannot make the sheet surface: ") + SDL_GetError());

    // Grid cells past the last frame stay fully transparent.
    SDL_FillRect(surface.get(), nullptr, 0);
    // SDL_PIXELFORMAT_RGBA32 is R, G, B, A in memory order on every platform, matching Rgba.
    auto* bytes = static_cast<std::uint8_t*>(surface->pixels);
    for (std::size_t i = 0; i < sheet.frames.size(); ++i) {
        const int index = static_cast<int>(i);
        const int left = sheet.frameX(index);
        const int top = sheet.frameY(index);
        const Frame& frame = sheet.frames[i];
        for (int y = 0; y < sheet.frameHeight; ++y) {
            for (int x = 0; x < sheet.frameWidth; ++x) {
                // Pixels are stored row by row, so each frame must hold frameWidth * frameHeight
                // of them.
                const Rgba& pixel = frame.pixels[static_cast<std::size_t>(y * sheet.frameWidth + x)];
                // Rows are stepped by pitch, which may exceed width * 4 because of padding. In a
                // 4-column sheet of 16×16 frames, pixel (2, 3) of frame 5 lands in image row 19,
                // at byte 72 of that row.
                std::uint8_t* out = bytes + (top + y) * surface->pitch + (left + x) * 4;
                out[0] = pixel.r;
                out[1] = pixel.g;
                out[2] = pixel.b;
                out[3] = pixel.a;
            }
        }
    }
    if (IMG_SavePNG(surface.get(), path.c_str()) != 0)
        failAt(path, 0, std::string("cannot write the PNG: ") + SDL_GetError());
}

} // namespace hex::art
