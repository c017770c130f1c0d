#pragma once
// The scene's sound output. AudioSources ask it to play clips by name (the names of the sound
// files the game ships, without extension); a backend decides how. Add it to a scene as
// `scene.addSystem<Audio>(std::make_unique<SomeBackend>())` so Scene::system<Audio>() finds it.
#include <map>
#include <string>
#include <string_view>

#include "platform/core/SceneSystem.h"

namespace hex {

class Audio : public SceneSystem {
public:
    // Starts `clip` once at `volume` (0..1) on top of whatever plays; returns at once.
    virtual void play(std::string_view clip, float volume) = 0;
};

// The backend of headless runs and tests: plays nothing, counts what it was asked to play.
class NullAudio final : public Audio {
public:
    void play(std::string_view clip, float volume) override;

    int plays(std::string_view clip) const;
    int totalPlays() const { return total_; }
    float lastVolume() const { return lastVolume_; }

private:
    std::map<std::string, int, std::less<>> plays_;
    int total_ = 0;
    float lastVolume_ = 0.0f;
};

} // namespace hex
