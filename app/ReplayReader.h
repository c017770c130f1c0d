#pragma once
// Reads a recording (ReplayFormat.h) as a stream, a frame at a time. Everything that does not
// read as a recording — a missing file, a foreign file, another version, a damaged or truncated
// record — throws ReplayError naming the file and the byte (and the frame) where it went wrong.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/ReplayFormat.h"
#include "platform/input/Input.h"

namespace hex::replay {

class ReplayReader {
public:
    // Reads the header and the end record.
    explicit ReplayReader(std::filesystem::path file);

    const RecordingHeader& header() const { return header_; }
    // The frames the recording holds and the state hash after the last of them.
    std::uint64_t frames() const { return frames_; }
    std::uint64_t finalHash() const { return finalHash_; }
    const std::filesystem::path& file() const { return file_; }

    // What the Input system held before the next frame. At most frames() calls.
    Input::Feed nextFrame();
    // The hash recorded after `framesRun` frames (the frames read so far), if there is one.
    std::optional<std::uint64_t> hashAfter(std::uint64_t framesRun) const;
    // After the last frame: nothing but the end record may follow.
    void expectEnd();

    [[noreturn]] void fail(std::uint64_t at, const std::string& message) const;

private:
    void read(void* data, std::size_t size, std::uint64_t limit, const char* what);
    std::uint8_t u8(const char* what) { return static_cast<std::uint8_t>(number(1, what)); }
    std::uint16_t u16(const char* what) { return static_cast<std::uint16_t>(number(2, what)); }
    std::uint32_t u32(const char* what) { return static_cast<std::uint32_t>(number(4, what)); }
    std::uint64_t u64(const char* what) { return number(8, what); }
    std::uint64_t number(std::size_t size, const char* what);
    float stick(const char* what);
    std::string text(const char* what);
    void readHeader();
    void readEnd();
    void readHashes();

    std::filesystem::path file_;
    std::ifstream in_;
    std::uint64_t size_ = 0;
    std::uint64_t pos_ = 0;
    std::uint64_t limit_ = 0; // where the records end: the end record's byte
    RecordingHeader header_;
    std::uint64_t frames_ = 0, finalHash_ = 0;
    std::uint64_t read_ = 0; // frames read so far
    std::optional<std::uint64_t> hashHere_;
    bool inRecords_ = false; // past the header: messages say how many frames were read
    Input::Feed last_;
};

} // namespace hex::replay
