#pragma once
// Writes a recording (ReplayFormat.h) as the run goes: the header when made, one record a frame,
// the hashes, the end record in finish(). A file that cannot be written does not stop the run:
// the writer says so once on stderr and records nothing more (a recording cut short that way
// has no end record, and reading it says it is truncated).
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/ReplayFormat.h"
#include "platform/input/Input.h"

namespace hex::replay {

class ReplayWriter {
public:
    ReplayWriter(std::filesystem::path file, const RecordingHeader& header);

    // What the Input system holds just before frame `frames + 1` runs.
    void frame(const Input::Feed& feed);
    void hash(std::uint64_t frames, std::uint64_t hash);
    void finish(std::uint64_t frames, std::uint64_t finalHash);
    bool recording() const { return out_.is_open(); }

private:
    void put(const void* data, std::size_t size);
    void putU16(std::uint16_t v);
    void putU32(std::uint32_t v);
    void putU64(std::uint64_t v);
    void putText(const std::string& text);
    void check();

    std::filesystem::path file_;
    std::ofstream out_;
    Input::Feed last_; // an untouched Input, as a scene starts with
};

} // namespace hex::replay
