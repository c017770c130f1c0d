/*
 * Starts SDL audio before building the mixer on it; an SdlError from either step puts NullAudio in
 * place, so takeAudio() still has an object to give.
 */
#include "platform/sdl/GameSound.h"

#include <iostream>

#include "platform/sdl/MixerAudio.h"
#include "platform/sdl/SdlHandles.h"

namespace hex::sdl {

GameSound::GameSound(const std::filesystem::path& soundDir) {
    try {
        libraries_.emplace(SDL_INIT_AUDIO);
        audio_ = std::make_unique<MixerAudio>(soundDir);
    } catch (const SdlError& e) {
        std::cerr << "hexgun: playing without sound: " << e.what() << '\n';
        audio_ = std::make_unique<NullAudio>();
        silent_ = true;
    }
}

} // namespace hex::sdl
