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
    // Starts `clip` once at `volume` (0..1) on top of whatever plays; returns at once. What is
    // heard is `volume` times the player's effects volume.
    virtual void play(std::string_view clip, float volume) = 0;
    // Told of every clip a source in the scene may play, when the source is made: whatever a
    // backend keeps per clip is made then rather than at the clip's first sound in play.
    virtual void expect(std::string_view /*clip*/) {}

    // The player's mix, each 0..1 (held to it): music and sound effects apart.
    void setVolumes(float music, float effects);
    float musicVolume() const { return music_; }
    float effectsVolume() const { return effects_; }

protected:
    // The backend takes a new mix (already held to 0..1).
    virtual void volumesChanged() {}

private:
    float music_ = 1.0f, effects_ = 1.0f;
};

// The backend of headless runs and tests: plays nothing, counts what it was asked to play and
// keeps the volume the last clip would have been heard at.
class NullAudio final : public Audio {
public:
    void play(std::string_view clip, float volume) override;
    void expect(std::string_view clip) override;

    int plays(std::string_view clip) const;
    int totalPlays() const { return total_; }
    float lastVolume() const { return lastVolume_; }

private:
    std::map<std::string, int, std::less<>> plays_; // every clip expected or played
    int& entryOf(std::string_view clip);
    int total_ = 0;
    float lastVolume_ = 0.0f;
};

} // namespace hex
