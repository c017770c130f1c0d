#pragma once
// The sound of a windowed run: SDL's audio subsystem and the mixer with the game's clips when a
// device opens and the sound folder holds them; otherwise silence (NullAudio), and one line on
// stderr saying why. Either way the game plays.
//
// Keep it alive for as long as the scene that took its audio. Main thread only.
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/media/Audio.h"
#include "platform/sdl/SdlLibraries.h"

namespace hex::sdl {

class GameSound {
public:
    explicit GameSound(const std::filesystem::path& soundDir);
    GameSound(const GameSound&) = delete;
    GameSound& operator=(const GameSound&) = delete;

    bool silent() const { return silent_; }
    // The scene's Audio system; once.
    std::unique_ptr<Audio> takeAudio() { return std::move(audio_); }

private:
    std::optional<SdlLibraries> libraries_;
    std::unique_ptr<Audio> audio_;
    bool silent_ = false;
};

} // namespace hex::sdl
