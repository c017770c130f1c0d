/*
 * Turns a source's fields into one request to the scene's Audio system. Awake announces the clip
 * if there is one and a system to tell; Play, called directly or by OnEnable, checks, sends and
 * counts it.
 */
#include "platform/media/AudioSource.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Scene.h"
#include "platform/media/Audio.h"
#include "platform/serial/Describe.h"
#include "platform/serial/FieldEntries.h"

namespace hex {

const ComponentType& AudioSource::type() {
    static const DescribedType d =
        Describe<AudioSource>("AudioSource")
            .field("clip", &AudioSource::clip)
            .field("playOnEnable", &AudioSource::playOnEnable)
            .fieldsOf(FieldTable{
                {// Played at most at full volume; below silence there is nothing to mean.
                 checkedField<AudioSource>(
                     "volume", &AudioSource::volume, [](float v) { return v >= 0.0f; },
                     "expected a volume of 0 or more"),
                 readOnlyField<AudioSource, int>("plays", [](const AudioSource& s) { return s.plays(); })}})
            .op("Play", &AudioSource::Play)
            .done();
    return d.type;
}

void AudioSource::Play() {
    // Comes before the checks, so an inactive source without a clip returns quietly instead of
    // throwing.
    if (!isActiveAndEnabled()) return;
    if (clip.empty()) throw std::logic_error(gameObject().path() + ": AudioSource.Play: no clip set");
    Audio* audio = scene().system<Audio>();
    if (!audio)
        throw std::logic_error(gameObject().path() + ": AudioSource.Play: the scene has no Audio system");
    // The field check lets volumes above 1 through, so 1.5 is brought down to 1 here.
    audio->play(clip, std::clamp(volume, 0.0f, 1.0f));
    // Counted last, so a play that throws is not counted.
    ++plays_;
}

void AudioSource::Awake() {
    if (Audio* audio = scene().system<Audio>(); audio && !clip.empty()) audio->expect(clip);
}

void AudioSource::OnEnable() {
    if (playOnEnable) Play();
}

} // namespace hex
