#pragma once
// A sound emitter on a scene object (the gun's reload sound, the character's hurt sound, pooled
// one-shot effects). Play() asks the scene's Audio system to play `clip` at `volume`. As with any
// source of sound in the game, an inactive source stays silent. With `playOnEnable` it plays
// each time its object becomes active: what a pooled sound effect wants on every spawn.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace hex {

class AudioSource : public Component {
public:
    static const ComponentType& type();

    // Scene fields.
    std::string clip;
    float volume = 1.0f; // 0..1; held to that range when played
    bool playOnEnable = false;

    // Needs an Audio system in the scene and a clip: std::logic_error naming the object otherwise.
    void Play();
    // How often this source has played since it was made (dumped by scenarios as "plays").
    int plays() const { return plays_; }

    // Tells the scene's Audio system (if any yet) of the clip.
    void Awake();
    void OnEnable();

private:
    int plays_ = 0;
};

// Plays an optional sound of a behaviour: a scene that leaves the reference unset keeps that
// moment silent.
inline void playIfSet(const Ref<AudioSource>& sound) {
    if (AudioSource* source = sound.get()) source->Play();
}

} // namespace hex
