#pragma once
// Owning handles for SDL objects, so every texture, surface, font and sound is freed exactly once
// and in scope order. The renderer must outlive the textures made from it: keep those in objects
// destroyed before the renderer's owner.
#include <memory>
#include <stdexcept>
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

namespace hex::sdl {

// A failed SDL call: the message names what was being done and carries SDL_GetError().
class SdlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] inline void fail(const std::string& what) {
    throw SdlError(what + ": " + SDL_GetError());
}

struct SdlDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
    void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
};

using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, SdlDeleter>;
using ChunkPtr = std::unique_ptr<Mix_Chunk, SdlDeleter>;
using ControllerPtr = std::unique_ptr<SDL_GameController, SdlDeleter>;

} // namespace hex::sdl
