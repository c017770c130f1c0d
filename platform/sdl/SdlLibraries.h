#pragma once
// Brings up the SDL subsystems a run needs, with SDL_image (PNG) and SDL_ttf, and takes them
// down again in its destructor. Several may live at once (a test and the screenshot code, say):
// each holds its own reference on every library. Construct and destroy on the main thread.
#include <SDL.h>

namespace hex::sdl {

class SdlLibraries {
public:
    // `subsystems` as for SDL_InitSubSystem; 0 is enough for off-screen drawing, which needs no
    // video driver. Throws SdlError when a library does not start.
    explicit SdlLibraries(Uint32 subsystems);
    SdlLibraries(const SdlLibraries&) = delete;
    SdlLibraries& operator=(const SdlLibraries&) = delete;
    ~SdlLibraries();

private:
    Uint32 subsystems_;
};

} // namespace hex::sdl
