/*
 * Builds a whole WAV file in memory, then writes it in one call. Header fields and samples are
 * appended strictly in file order and nothing is patched later, so the sizes are worked out from
 * the sample count first.
 */
#include "WavWriter.h"

#include <fstream>
#include <stdexcept>

namespace hex::sfx {
namespace {

// Splits numbers by shifting, low byte first, so the output does not depend on the machine's byte
// order.
class LittleEndianBytes {
public:
    void text(const char (&fourCc)[5]) { bytes_.insert(bytes_.end(), fourCc, fourCc + 4); }
    void u16(std::uint16_t value) {
        bytes_.push_back(static_cast<std::uint8_t>(value & 0xff));
        bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    void u32(std::uint32_t value) {
        u16(static_cast<std::uint16_t>(value & 0xffff));
        u16(static_cast<std::uint16_t>(value >> 16));
    }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace

std::vector<std::uint8_t> encodeWav(std::span<const std::int16_t> samples, int sampleRate) {
    constexpr std::uint16_t kChannels = 1;
    constexpr std::uint16_t kBitsPerSample = 16;
    constexpr std::uint16_t kBlockAlign = kChannels * kBitsPerSample / 8;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBlockAlign);
    const auto rate = static_cast<std::uint32_t>(sampleRate);

    LittleEndianBytes out;
    out.text("RIFF");
    // Counts the bytes after this field: 36 of header plus the samples. Two samples take 4 bytes,
    // giving 40 here in a 48-byte file.
    out.u32(36 + dataBytes);
    out.text("WAVE");
    out.text("fmt ");
    // Size of the format fields up to "data": 2 + 2 + 4 + 4 + 2 + 2.
    out.u32(16);
    out.u16(1); // PCM
    out.u16(kChannels);
    out.u32(rate);
    out.u32(rate * kBlockAlign);
    out.u16(kBlockAlign);
    out.u16(kBitsPerSample);
    out.text("data");
    out.u32(dataBytes);
    for (std::int16_t sample : samples)
        out.u16(static_cast<std::uint16_t>(sample));
    return out.take();
}

void writeWav(const std::string& path, std::span<const std::int16_t> samples, int sampleRate) {
    const auto bytes = encodeWav(samples, sampleRate);
    // Without binary mode Windows would turn each 0x0a byte into two.
    std::ofstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error(path + ": cannot open the file for writing");
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error(path + ": writing failed");
}

} // namespace hex::sfx
