#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace hex::sfx {

double Envelope::level(double t) const {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    t -= attack;
    if (t < decay) return 1 - (1 - sustain) * t / decay;
    t -= decay;
    if (t < sustainTime) return sustain;
    t -= sustainTime;
    if (t < release) return sustain * (1 - t / release);
    return 0;
}

namespace {

// Exponential glide: equal musical intervals in equal times, which is how a pitch drop sounds even.
double glide(double from, double to, double progress) {
    return from * std::pow(to / from, progress);
}

// The low-pass of the RBJ audio-EQ cookbook with Q = 1/sqrt(2) (no resonant peak), recomputed
// every sample so the cutoff can glide.
class LowPassFilter {
public:
    double process(double in, double cutoff, int sampleRate) {
        const double w0 = 2 * std::numbers::pi * std::min(cutoff, 0.45 * sampleRate) / sampleRate;
        const double alpha = std::sin(w0) / std::numbers::sqrt2;
        const double cosW0 = std::cos(w0);
        const double a0 = 1 + alpha;
        const double b1 = (1 - cosW0) / a0;
        const double b0 = b1 / 2;
        const double a1 = -2 * cosW0 / a0;
        const double a2 = (1 - alpha) / a0;
        const double out = b0 * in + b1 * x1_ + b0 * x2_ - a1 * y1_ - a2 * y2_;
        x2_ = x1_;
        x1_ = in;
        y2_ = y1_;
        y1_ = out;
        return out;
    }

private:
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

class Oscillator {
public:
    Oscillator(Wave wave, double duty, std::uint32_t seed) : wave_(wave), duty_(duty), random_(seed) {
        held_ = nextNoise();
    }

    // The value at the current phase, then the phase moves on by one sample at `frequency`.
    double next(double frequency, int sampleRate) {
        const double value = current();
        phase_ += frequency / sampleRate;
        if (phase_ >= 1) {
            phase_ -= std::floor(phase_);
            held_ = nextNoise();
        }
        return value;
    }

private:
    double current() const {
        switch (wave_) {
        case Wave::Square:
            return phase_ < duty_ ? 1.0 : -1.0;
        case Wave::Triangle:
            return 1 - 4 * std::abs(phase_ - 0.5);
        case Wave::Saw:
            return 2 * phase_ - 1;
        case Wave::Sine:
            return std::sin(2 * std::numbers::pi * phase_);
        case Wave::Noise:
            return held_;
        }
        return 0;
    }

    // mt19937's output sequence is fixed by the C++ standard (unlike the distributions), so the
    // mapping to [-1, 1) is done by hand to keep noise identical everywhere.
    double nextNoise() { return static_cast<double>(random_() >> 8) / (1 << 23) - 1; }

    Wave wave_;
    double duty_;
    std::mt19937 random_;
    double phase_ = 0;
    double held_ = 0;
};

} // namespace

std::vector<double> renderVoice(const Voice& voice, std::uint32_t seed, int sampleRate, std::size_t count) {
    std::vector<double> samples(count, 0.0);
    Oscillator oscillator(voice.wave, voice.duty, seed);
    LowPassFilter filter;
    const double length = voice.envelope.length();
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        if (t >= length) break;
        const double progress = t / length;
        double frequency = glide(voice.frequency, voice.frequencyEnd, progress);
        if (voice.vibrato)
            frequency *= std::exp2(voice.vibrato->depth / 12 *
                                   std::sin(2 * std::numbers::pi * voice.vibrato->rate * t));
        double value = oscillator.next(frequency, sampleRate);
        if (voice.lowPass)
            value = filter.process(value, glide(voice.lowPass->cutoff, voice.lowPass->cutoffEnd, progress),
                                   sampleRate);
        samples[i] = value * voice.envelope.level(t);
    }
    return samples;
}

} // namespace hex::sfx
