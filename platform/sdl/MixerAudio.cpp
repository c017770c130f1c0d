/*
 * Loads a folder of sounds into a map keyed by file stem, then plays a clip by handing its chunk
 * to a free mixer channel. The chunks are mixer memory, so they are released before the device
 * closes, on destruction and on a failed load alike.
 */
#include "platform/sdl/MixerAudio.h"

#include <algorithm>
#include <iostream>

namespace hex::sdl {

MixerAudio::MixerAudio(const std::filesystem::path& soundDir) {
    // Small buffers: a shot must sound with its muzzle flash, not a tenth of a second later.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 512) != 0) fail("cannot open the audio device");
    Mix_AllocateChannels(kChannels);
    try {
        std::error_code error;
        // A folder that cannot be read yields no entries and so ends in the throw for no sounds.
        for (const auto& entry : std::filesystem::directory_iterator(soundDir, error)) {
            if (entry.path().extension() != ".wav") continue;
            ChunkPtr chunk(Mix_LoadWAV(entry.path().c_str()));
            if (!chunk) fail("cannot load the sound \"" + entry.path().string() + "\"");
            chunks_.emplace(entry.path().stem().string(), std::move(chunk));
        }
        if (chunks_.empty())
            throw SdlError("no sounds (.wav) in \"" + soundDir.string() +
                           "\" (build the `assets` target, or set HEXGUN_ASSETS)");
    } catch (...) {
        // The destructor does not run when the constructor throws, so the cleanup is repeated
        // here.
        chunks_.clear();
        Mix_CloseAudio();
        throw;
    }
}

MixerAudio::~MixerAudio() {
    Mix_HaltChannel(-1);
    chunks_.clear();
    Mix_CloseAudio();
}

void MixerAudio::play(std::string_view clip, float volume) {
    const auto found = chunks_.find(clip);
    if (found == chunks_.end()) {
        if (reported_.emplace(clip).second)
            std::cerr << "hexgun: no sound file for the clip \"" << clip << "\"\n";
        return;
    }
    const int channel = Mix_PlayChannel(-1, found->second.get(), 0);
    // The channel is known only once the clip has started; volume 0.5 at full effects volume sets
    // 64 of 128.
    if (channel >= 0)
        Mix_Volume(channel, static_cast<int>(
                                std::clamp(volume, 0.0f, 1.0f) * effectsVolume() * MIX_MAX_VOLUME + 0.5f));
}

void MixerAudio::volumesChanged() {
    Mix_VolumeMusic(static_cast<int>(musicVolume() * MIX_MAX_VOLUME + 0.5f));
}

} // namespace hex::sdl
