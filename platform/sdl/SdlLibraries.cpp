/*
 * Starts SDL, SDL_ttf and SDL_image in that order and stops them in reverse; a failed start undoes
 * the earlier ones itself, since a throwing constructor leaves no object to destroy.
 */
#include "platform/sdl/SdlLibraries.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include "platform/sdl/SdlHandles.h"

namespace hex::sdl {
namespace {

// IMG_Quit is not reference-counted, so the count lives here.
int imageUsers = 0;

} // namespace

SdlLibraries::SdlLibraries(Uint32 subsystems) : subsystems_(subsystems) {
    if (SDL_InitSubSystem(subsystems) != 0) fail("cannot start SDL");
    if (TTF_Init() != 0) {
        SDL_QuitSubSystem(subsystems);
        fail("cannot start SDL_ttf");
    }
    if (imageUsers == 0 && (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        TTF_Quit();
        SDL_QuitSubSystem(subsystems);
        fail("cannot start SDL_image for PNG files");
    }
    // Reached only when everything has started, so a failed construction leaves the count as it
    // was.
    ++imageUsers;
}

SdlLibraries::~SdlLibraries() {
    if (--imageUsers == 0) IMG_Quit();
    TTF_Quit();
    SDL_QuitSubSystem(subsystems_);
}

} // namespace hex::sdl
