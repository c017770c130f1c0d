/*
 * Checks the bytes of a WAV file at three levels: the encoder's output in memory, that output for
 * rendered sounds, and the file on disk. Small readers pick numbers and tags out of the byte
 * vector at fixed offsets, which works because the header is expected to be exactly 44 bytes with
 * the samples right behind it. The disk test then only has to compare the file with encodeWav's
 * result.
 */
#include "WavWriter.h"
#include "Sound.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace hex::sfx {
namespace {

// Builds the number from its lowest byte up, so 0x22 0x56 0x00 0x00 reads as 22050. The top byte
// is cast before its shift because it would otherwise be promoted to a signed int, and a value of
// 0x80 or more would reach the sign bit. The caller must make sure four bytes exist at the offset.
std::uint32_t u32At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}
std::uint16_t u16At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}
std::string textAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at) + 4);
}

TEST(WavWriterTest, HeaderDescribesSixteenBitMono) {
    const std::vector<std::int16_t> samples = {0, 1, -2, 32767, -32768};
    const auto bytes = encodeWav(samples, 22050);
    ASSERT_EQ(bytes.size(), 44u + 2 * samples.size());
    EXPECT_EQ(textAt(bytes, 0), "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 bytes: 54 in total minus 8 is 46, or
    // 36 of header plus 10 of samples.
    EXPECT_EQ(u32At(bytes, 4), 36u + 10);
    EXPECT_EQ(textAt(bytes, 8), "WAVE");
    EXPECT_EQ(textAt(bytes, 12), "fmt ");
    EXPECT_EQ(u32At(bytes, 16), 16u);    // fmt chunk size
    EXPECT_EQ(u16At(bytes, 20), 1);      // PCM
    EXPECT_EQ(u16At(bytes, 22), 1);      // channels
    EXPECT_EQ(u32At(bytes, 24), 22050u); // sample rate
    EXPECT_EQ(u32At(bytes, 28), 44100u); // bytes a second
    EXPECT_EQ(u16At(bytes, 32), 2);      // bytes a sample frame
    EXPECT_EQ(u16At(bytes, 34), 16);     // bits a sample
    EXPECT_EQ(textAt(bytes, 36), "data");
    EXPECT_EQ(u32At(bytes, 40), 10u);
}

TEST(WavWriterTest, SamplesAreLittleEndianTwosComplement) {
    const std::vector<std::int16_t> samples = {1, -2, 32767, -32768};
    const auto bytes = encodeWav(samples, 22050);
    const std::vector<std::uint8_t> data(bytes.begin() + 44, bytes.end());
    // Low byte first: -2 is 0xfffe and becomes fe ff, and -32768 is 0x8000 and becomes 00 80.
    EXPECT_EQ(data, (std::vector<std::uint8_t>{0x01, 0x00, 0xfe, 0xff, 0xff, 0x7f, 0x00, 0x80}));
}

TEST(WavWriterTest, EmptySoundIsAValidFile) {
    const auto bytes = encodeWav({}, 22050);
    ASSERT_EQ(bytes.size(), 44u);
    EXPECT_EQ(u32At(bytes, 4), 36u);
    EXPECT_EQ(u32At(bytes, 40), 0u);
}

// Noise is used because its samples depend on the seed; everything else is fixed, so two recipes
// differ by the seed alone.
SoundRecipe noiseRecipe(std::uint32_t seed) {
    Voice voice;
    voice.wave = Wave::Noise;
    voice.frequency = voice.frequencyEnd = 6000;
    voice.envelope = Envelope{0, 0.05, 0.5, 0.05, 0.1};
    voice.lowPass = LowPass{3000, 500};
    return SoundRecipe{"noise", 0.8, seed, {voice}};
}

TEST(WavWriterTest, SameSeedGivesTheSameFileAndAnotherSeedAnother) {
    const auto first = encodeWav(renderSound(noiseRecipe(5), kSampleRate), kSampleRate);
    const auto again = encodeWav(renderSound(noiseRecipe(5), kSampleRate), kSampleRate);
    const auto other = encodeWav(renderSound(noiseRecipe(6), kSampleRate), kSampleRate);
    EXPECT_EQ(first, again);
    // With equal lengths, the difference expected below must lie in the samples and not in the
    // size.
    ASSERT_EQ(first.size(), other.size());
    EXPECT_NE(first, other);
}

TEST(WavWriterTest, WritesTheEncodedBytesToTheFile) {
    const auto path = std::filesystem::temp_directory_path() / "hex_wav_writer_test.wav";
    const std::vector<std::int16_t> samples = {3, -3, 300};
    writeWav(path.string(), samples, 22050);
    // Binary mode and the unformatted iterators below keep each byte as written, with no newline
    // translation or skipped whitespace.
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> written{std::istreambuf_iterator<char>(in),
                                            std::istreambuf_iterator<char>()};
    std::filesystem::remove(path);
    EXPECT_EQ(written, encodeWav(samples, 22050));
}

TEST(WavWriterTest, UnwritablePathIsAnErrorNamingIt) {
    // The parent directory is expected not to exist, so opening the file fails.
    const auto path = (std::filesystem::temp_directory_path() / "hex_no_such_dir" / "x.wav").string();
    try {
        writeWav(path, std::vector<std::int16_t>{1}, 22050);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), path + ": cannot open the file for writing");
    }
}

} // namespace
} // namespace hex::sfx
