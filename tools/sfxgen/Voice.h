#pragma once

#include <optional>

namespace hex::sfx {

enum class Wave { Square, Triangle, Saw, Sine, Noise };

// A one-shot ADSR: there is no key to let go of, so the sustain level is held for `sustainTime`
// and then released. Times in seconds, levels in [0, 1].
struct Envelope {
    double attack = 0;      // silence up to full level
    double decay = 0;       // full level down to `sustain`
    double sustain = 1;     // level held
    double sustainTime = 0; // how long it is held
    double release = 0;     // `sustain` down to silence

    double length() const { return attack + decay + sustainTime + release; }
    // Level at `t` seconds from the start: straight lines between the stages, exactly 0 before 0
    // and from length() on.
    double level(double t) const;
};

struct Vibrato {
    double rate = 0;  // wobbles per second
    double depth = 0; // semitones either side of the pitch
};

// A two-pole low-pass whose cutoff glides from `cutoff` to `cutoffEnd` (Hz) over the envelope.
struct LowPass {
    double cutoff = 0;
    double cutoffEnd = 0;
};

// One oscillator through its envelope. The pitch glides exponentially from `frequency` to
// `frequencyEnd` (Hz) over the envelope's length. For noise, `frequency` is how many new random
// values a second it draws, so a low rate rumbles and a high one hisses.
struct Voice {
    Wave wave = Wave::Square;
    double frequency = 440;
    double frequencyEnd = 440;
    double duty = 0.5; // square only: the share of each period spent high
    Envelope envelope;
    std::optional<Vibrato> vibrato;
    std::optional<LowPass> lowPass;
    double level = 1; // loudness relative to the sound's other layers
    double delay = 0; // seconds from the start of the sound
};

} // namespace hex::sfx
