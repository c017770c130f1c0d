#pragma once
// The game's sound through SDL2_mixer: the scene's Audio system in windowed runs. Every WAV in
// the sound folder (sfxgen's output, one file per clip: `shot.wav` is clip "shot") is loaded
// up front, so playing costs no disk access during a frame. Clips play on free mixer channels
// on top of each other; when all are busy a new clip is dropped (the mix is full anyway).
// A clip that has no file is reported on stderr once, by name, and stays silent. Clips play at
// their volume times the player's effects volume; music, when a scene plays some, at the music
// volume.
//
// Needs SDL's audio subsystem up for its whole life; main thread only.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/media/Audio.h"
#include "platform/sdl/SdlHandles.h"

namespace hex::sdl {

class MixerAudio final : public Audio {
public:
    static constexpr int kChannels = 32;

    // Opens the audio device and loads the folder's sounds. Throws SdlError when the device
    // does not open or a WAV does not load (naming the file), and when the folder holds none.
    explicit MixerAudio(const std::filesystem::path& soundDir);
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;
    ~MixerAudio() override;

    void play(std::string_view clip, float volume) override;

    bool hasClip(std::string_view clip) const { return chunks_.count(clip) != 0; }

private:
    void volumesChanged() override;

    std::map<std::string, ChunkPtr, std::less<>> chunks_;
    std::set<std::string, std::less<>> reported_;
};

} // namespace hex::sdl
