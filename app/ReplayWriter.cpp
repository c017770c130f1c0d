/*
 * Writes a recording as a stream, storing for each frame only what differs from the frame before.
 * The header goes out on construction, then frame() and hash() records in the order of play, and
 * finish() closes with the end record that a reader looks for first. A failed write is reported on
 * the error stream and closes the file instead of throwing, and the later calls return early once
 * recording() is false.
 */
#include "app/ReplayWriter.h"
#include "platform/core/StdCompat.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <limits>

namespace hex::replay {

ReplayWriter::ReplayWriter(std::filesystem::path file, const RecordingHeader& header)
    : file_(std::move(file)) {
    out_.open(file_, std::ios::binary | std::ios::trunc);
    if (!out_) {
        std::cerr << "hexgun: cannot write the recording \"" << file_.string() << "\" ("
                  << std::strerror(errno) << "); running on without recording\n";
        return;
    }
    put(kMagic, sizeof kMagic);
    putU16(kVersion);
    putU32(header.seed);
    putU32(compat::bitCast<std::uint32_t>(header.frameTime));
    putU32(header.hashEvery);
    putText(header.scene.generic_string());
    check();
}

void ReplayWriter::frame(const Input::Feed& feed) {
    if (!recording()) return;
    std::uint8_t mask = 0;
    if (feed.keys != last_.keys) mask |= kKeysChanged;
    // Compared as bits, not as numbers: 0.0 and -0.0 are equal as floats, but a replay has to feed
    // back the very one that was recorded. A change in x or y alone writes both.
    for (int s = 0; s < Input::kStickCount; ++s)
        if (compat::bitCast<std::uint64_t>(feed.sticks[static_cast<std::size_t>(s)]) !=
            compat::bitCast<std::uint64_t>(last_.sticks[static_cast<std::size_t>(s)]))
            mask |= static_cast<std::uint8_t>(kFirstStickChanged << s);
    if (!feed.presses.empty()) mask |= kPresses;
    // An unchanged frame is the single byte 0x80; new keys and a move of stick 1 give 0x80 | 1 | 4
    // = 0x85.
    const auto tag = static_cast<std::uint8_t>(kFrameTag | mask);
    put(&tag, 1);
    if (mask & kKeysChanged) {
        std::uint16_t keys = 0;
        // Each key's value must fit in three bits, as nothing is masked here. Key 0 at 1 and key 2
        // at 5 give 1 | 5 << 6 = 321.
        for (int k = 0; k < Input::kKeyCount; ++k)
            keys = static_cast<std::uint16_t>(keys | feed.keys[static_cast<std::size_t>(k)]
                                                         << (k * kBitsPerKey));
        putU16(keys);
    }
    for (int s = 0; s < Input::kStickCount; ++s)
        if (mask & (kFirstStickChanged << s)) {
            putU32(compat::bitCast<std::uint32_t>(feed.sticks[static_cast<std::size_t>(s)].x));
            putU32(compat::bitCast<std::uint32_t>(feed.sticks[static_cast<std::size_t>(s)].y));
        }
    if (mask & kPresses) {
        // More than 255 presses between two frames is no player; rather than lose some, the
        // recording stops (check() says so).
        if (feed.presses.size() > std::numeric_limits<std::uint8_t>::max()) out_.setstate(std::ios::failbit);
        const auto count = static_cast<std::uint8_t>(feed.presses.size());
        put(&count, 1);
        for (const Input::Feed::Press& press : feed.presses) {
            putU32(press.object);
            putText(press.path);
        }
    }
    // Presses are not remembered, as they are written whenever there are any and never compared.
    last_.keys = feed.keys;
    last_.sticks = feed.sticks;
    check();
}

// Belongs right after the frame() call that brings the count to this number: the reader refuses a
// hash whose count is not the frames read so far.
void ReplayWriter::hash(std::uint64_t frames, std::uint64_t hash) {
    if (!recording()) return;
    put(&kHashTag, 1);
    putU64(frames);
    putU64(hash);
    check();
}

void ReplayWriter::finish(std::uint64_t frames, std::uint64_t finalHash) {
    if (!recording()) return;
    put(&kEndTag, 1);
    putU64(frames);
    putU64(finalHash);
    // Closing flushes what is still buffered, so the result is tested afterwards; the test also
    // catches a failed write of the end record.
    out_.close();
    if (out_.fail())
        std::cerr << "hexgun: could not finish the recording \"" << file_.string()
                  << "\"; it is incomplete\n";
}

void ReplayWriter::put(const void* data, std::size_t size) {
    out_.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void ReplayWriter::putU16(std::uint16_t v) {
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    put(b, sizeof b);
}

// Low half first, and low byte first within it, whatever the machine's own order: 0x11223344 is
// written as 44 33 22 11.
void ReplayWriter::putU32(std::uint32_t v) {
    putU16(static_cast<std::uint16_t>(v));
    putU16(static_cast<std::uint16_t>(v >> 16));
}

void ReplayWriter::putU64(std::uint64_t v) {
    putU32(static_cast<std::uint32_t>(v));
    putU32(static_cast<std::uint32_t>(v >> 32));
}

void ReplayWriter::putText(const std::string& text) {
    // A path too long for its length field fails the recording rather than being cut.
    if (text.size() > std::numeric_limits<std::uint16_t>::max()) out_.setstate(std::ios::failbit);
    putU16(static_cast<std::uint16_t>(text.size()));
    put(text.data(), text.size());
}

// Once per record is enough, since a failed stream ignores further writes and stays failed.
void ReplayWriter::check() {
    if (out_.good()) return;
    std::cerr << "hexgun: writing the recording \"" << file_.string()
              << "\" failed; the recording stops here and is incomplete\n";
    out_.close();
}

} // namespace hex::replay
