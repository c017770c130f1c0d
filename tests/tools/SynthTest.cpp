#include "Synth.h"
#include "Sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace hex::sfx {
namespace {

Envelope flatEnvelope(double seconds) {
    return Envelope{0, 0, 1, seconds, 0};
}

Voice squareVoice(double frequency, double seconds) {
    Voice voice;
    voice.wave = Wave::Square;
    voice.frequency = frequency;
    voice.frequencyEnd = frequency;
    voice.envelope = flatEnvelope(seconds);
    return voice;
}

// Sign changes from negative to positive or back, across [first, last).
int signChanges(const std::vector<double>& samples, std::size_t first, std::size_t last) {
    int changes = 0;
    for (std::size_t i = first + 1; i < last; ++i)
        if ((samples[i - 1] < 0) != (samples[i] < 0)) ++changes;
    return changes;
}

TEST(EnvelopeTest, LevelFollowsTheStages) {
    const Envelope envelope{0.1, 0.2, 0.5, 0.3, 0.4};
    struct Case {
        double t;
        double level;
    };
    const Case cases[] = {{-0.01, 0},  {0, 0},     {0.05, 0.5}, {0.1, 1},       {0.2, 0.75}, {0.3, 0.5},
                          {0.45, 0.5}, {0.6, 0.5}, {0.8, 0.25}, {0.99, 0.0125}, {1.0, 0},    {5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(envelope.level(c.t), c.level, 1e-12);
    }
    EXPECT_DOUBLE_EQ(envelope.length(), 1.0);
}

TEST(EnvelopeTest, ZeroAttackStartsAtFullLevel) {
    EXPECT_DOUBLE_EQ((Envelope{0, 0.1, 0.5, 0, 0.1}.level(0)), 1.0);
    EXPECT_DOUBLE_EQ((Envelope{0, 0, 0.5, 0.1, 0.1}.level(0)), 0.5);
}

// A filtered noise voice is the hard case: the filter keeps ringing after its input stops, so the
// silence must come from the envelope being applied last.
TEST(SynthTest, VoiceIsExactlySilentFromItsEnvelopesEnd) {
    Voice voice;
    voice.wave = Wave::Noise;
    voice.frequency = 5000;
    voice.frequencyEnd = 5000;
    voice.envelope = Envelope{0.01, 0.02, 0.6, 0.05, 0.1};
    voice.lowPass = LowPass{800, 800};
    const auto end = static_cast<std::size_t>(std::ceil(voice.envelope.length() * kSampleRate));
    const auto samples = renderVoice(voice, 7, kSampleRate, end + 500);
    ASSERT_EQ(samples.size(), end + 500);
    EXPECT_TRUE(std::any_of(samples.begin(), samples.begin() + end, [](double s) { return s != 0; }));
    for (std::size_t i = end; i < samples.size(); ++i)
        ASSERT_EQ(samples[i], 0.0) << "sample " << i;
    // The release fades: the last 5 ms before the end stay below 5 % of full level.
    for (std::size_t i = end - kSampleRate / 200; i < end; ++i)
        EXPECT_LT(std::abs(samples[i]), 0.05) << i;
}

TEST(SynthTest, SquareWaveHasItsFrequency) {
    const double frequencies[] = {55, 440, 1000, 2750};
    const double duties[] = {0.5, 0.2};
    for (double frequency : frequencies) {
        for (double duty : duties) {
            SCOPED_TRACE(testing::Message() << frequency << " Hz, duty " << duty);
            Voice voice = squareVoice(frequency, 1.0);
            voice.duty = duty;
            const auto samples = renderVoice(voice, 1, kSampleRate, kSampleRate);
            // Two sign changes a period; one second of samples holds `frequency` periods.
            EXPECT_NEAR(signChanges(samples, 0, samples.size()) / 2.0, frequency, 1.0);
        }
    }
}

TEST(SynthTest, GlideRisesExponentiallyToFrequencyEnd) {
    Voice voice = squareVoice(200, 1.0);
    voice.frequencyEnd = 800;
    const auto samples = renderVoice(voice, 1, kSampleRate, kSampleRate);
    // Over [0.9 s, 1 s) the pitch runs from 200·4^0.9 to 200·4^1; its mean is close to 200·4^0.95.
    const double expected = 200 * std::pow(4.0, 0.95);
    const double measured = signChanges(samples, kSampleRate * 9 / 10, kSampleRate) / 2.0 / 0.1;
    EXPECT_NEAR(measured, expected, expected * 0.03);
}

TEST(SynthTest, VibratoSwingsThePitchBothWays) {
    Voice voice = squareVoice(1000, 1.0);
    voice.vibrato = Vibrato{2, 2}; // two semitones, one wobble every half second
    const auto samples = renderVoice(voice, 1, kSampleRate, kSampleRate);
    // First quarter of a wobble (0 to 0.125 s) sits above the pitch, the third (0.25 to 0.375 s) below.
    const int high = signChanges(samples, 0, kSampleRate / 8);
    const int low = signChanges(samples, kSampleRate / 4, kSampleRate * 3 / 8);
    EXPECT_GT(high, 2 * 1000 / 8 + 10);
    EXPECT_LT(low, 2 * 1000 / 8 - 10);
}

// A two-pole low-pass without resonance passes a tenth of its cutoff, halves the power at the
// cutoff (gain 1/sqrt(2)) and cuts ten times the cutoff to about a hundredth.
TEST(SynthTest, LowPassGainFollowsTheCutoff) {
    struct Case {
        double frequency;
        double gain;
        double tolerance;
    };
    const Case cases[] = {{50, 1.0, 0.02}, {500, 1 / std::sqrt(2.0), 0.03}, {5000, 0.0, 0.02}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frequency);
        Voice voice;
        voice.wave = Wave::Sine;
        voice.frequency = voice.frequencyEnd = c.frequency;
        voice.envelope = flatEnvelope(1.0);
        voice.lowPass = LowPass{500, 500};
        const auto samples = renderVoice(voice, 1, kSampleRate, kSampleRate);
        // Past the filter's settling, over whole periods of even the lowest pitch.
        double peak = 0;
        for (std::size_t i = kSampleRate / 2; i < samples.size(); ++i)
            peak = std::max(peak, std::abs(samples[i]));
        EXPECT_NEAR(peak, c.gain, c.tolerance);
    }
}

class SoundTest : public ::testing::Test {
protected:
    static SoundRecipe twoLayers() {
        SoundRecipe recipe;
        recipe.name = "test";
        recipe.volume = 0.5;
        recipe.seed = 3;
        recipe.layers.push_back(squareVoice(300, 0.1));
        Voice noise;
        noise.wave = Wave::Noise;
        noise.frequency = noise.frequencyEnd = 8000;
        noise.envelope = Envelope{0, 0.05, 0.5, 0.05, 0.05};
        noise.delay = 0.2;
        noise.level = 0.5;
        recipe.layers.push_back(noise);
        return recipe;
    }
};

TEST_F(SoundTest, LastsUntilTheLastLayerEndsAndClosesOnZero) {
    const auto samples = renderSound(twoLayers(), kSampleRate);
    // The noise layer starts at 0.2 s and lasts 0.15 s: 7718 samples, and one zero to close.
    EXPECT_EQ(samples.size(), static_cast<std::size_t>(std::lround(0.2 * kSampleRate)) +
                                  static_cast<std::size_t>(std::ceil(0.15 * kSampleRate)) + 1);
    EXPECT_EQ(samples.back(), 0);
}

TEST_F(SoundTest, LayersStartAtTheirDelay) {
    const auto samples = renderSound(twoLayers(), kSampleRate);
    const auto squareEnd = static_cast<std::size_t>(std::ceil(0.1 * kSampleRate));
    const auto noiseStart = static_cast<std::size_t>(std::lround(0.2 * kSampleRate));
    for (std::size_t i = squareEnd; i < noiseStart; ++i)
        ASSERT_EQ(samples[i], 0) << "sample " << i;
    EXPECT_NE(samples[noiseStart], 0);
}

TEST_F(SoundTest, PeakIsTheVolume) {
    const auto samples = renderSound(twoLayers(), kSampleRate);
    int peak = 0;
    for (std::int16_t s : samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_NEAR(peak, 0.5 * 32767, 1.0);
}

TEST_F(SoundTest, SilentMixStaysSilent) {
    SoundRecipe recipe = twoLayers();
    for (Voice& voice : recipe.layers)
        voice.envelope = Envelope{0, 0, 0, 0.1, 0};
    const auto samples = renderSound(recipe, kSampleRate);
    EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](std::int16_t s) { return s == 0; }));
}

} // namespace
} // namespace hex::sfx
