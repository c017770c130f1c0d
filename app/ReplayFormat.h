#pragma once
// The recording file of `hexgun headless --record` / `--replay`: everything a run needs to be
// played again exactly — the seed, the scene, the frame time, and what the Input system was fed
// before each frame — plus the state hash every few frames, so a replay can say where it parts.
//
// Binary, little-endian, version 1:
//
//   header   "HEXGUNRP" (8 bytes), u16 version, u32 seed, f32 frame time (its bits),
//            u32 hash interval (frames), u16 length + the scene path (UTF-8, absolute)
//   records  one tag byte each, until the end record:
//     0x80 | mask   a frame; mask bits say what changed since the previous frame (a new
//                   recording starts from an untouched Input), and only those follow:
//                   bit 0  u16 keys: 3 bits a key (A, D, W, Space: held, went down, went up)
//                   bit 1..3  f32 x, f32 y of the left, right, skill stick
//                   bit 4  u8 count, then per button pressed: u32 its object's place in the
//                          scene's creation order, u16 length + its object path (a check)
//     'H'           u64 frames run, u64 state hash after them
//     'E'           u64 frames run, u64 final state hash: the last 17 bytes of the file
//
// Why binary rather than JSON lines: ten hours of play are two million frames and the bot
// moves its sticks nearly every frame, which as JSON lines would be a few hundred megabytes;
// here an unchanged frame is one byte and a busy one about twenty. Floats are kept as their
// bits, so a replay feeds back exactly what was recorded with no decimal round trip. The
// recording is written and read as a stream, so neither side holds the run in memory; the end
// record is fixed-size so a reader finds the length without reading everything first.
#include <cstdint>
#include <filesystem>
#include <stdexcept>

namespace hex::replay {

inline constexpr char kMagic[8] = {'H', 'E', 'X', 'G', 'U', 'N', 'R', 'P'};
inline constexpr std::uint16_t kVersion = 1;

inline constexpr std::uint8_t kFrameTag = 0x80;
inline constexpr std::uint8_t kKeysChanged = 1;
inline constexpr std::uint8_t kFirstStickChanged = 2; // << stick index
inline constexpr std::uint8_t kPresses = 16;
inline constexpr std::uint8_t kAllChanges = 31;
inline constexpr std::uint8_t kHashTag = 'H';
inline constexpr std::uint8_t kEndTag = 'E';
inline constexpr std::size_t kEndRecordSize = 17;
inline constexpr int kBitsPerKey = 3;

// What a recording says about its run.
struct RecordingHeader {
    std::uint32_t seed = 1;
    float frameTime = 1.0f / 60.0f;
    std::uint32_t hashEvery = 50;
    std::filesystem::path scene;
};

// A recording that cannot be read: the message names the file and the byte (and frame) where
// reading stopped.
class ReplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace hex::replay
