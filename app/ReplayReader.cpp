/*
 * Decodes a recording front to back, after one jump to its end. The constructor reads the header
 * and then the end record, so the frame count and final hash are known before the first frame.
 * Each nextFrame() then applies one frame's changes to the previous frame's input and takes in the
 * hash records behind it, which hashAfter() reports until the next frame is read. pos_ is kept in
 * step with the stream by hand, and it is what the bounds checks and most error messages go by.
 */
#include "app/ReplayReader.h"
#include "platform/core/StdCompat.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace hex::replay {
namespace {

std::string byteText(std::uint8_t b) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02x", b);
    return text;
}

} // namespace

ReplayReader::ReplayReader(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code error;
    // The overload with an error code does not throw, so a missing file falls through to the open
    // below and is reported there.
    if (std::filesystem::is_directory(file_, error))
        throw ReplayError(file_.string() + ": is a folder, not a recording");
    in_.open(file_, std::ios::binary);
    if (!in_)
        throw ReplayError(file_.string() + ": cannot open the recording (" + std::strerror(errno) + ")");
    in_.seekg(0, std::ios::end);
    size_ = static_cast<std::uint64_t>(in_.tellg());
    in_.seekg(0);
    // Until the end record has been found, the whole file is the bound for reads.
    limit_ = size_;
    readHeader();
    readEnd();
}

// The place is passed in because pos_ has often moved past a value by the time it is found to be
// bad.
void ReplayReader::fail(std::uint64_t at, const std::string& message) const {
    std::string where = file_.string() + ": byte " + std::to_string(at);
    if (inRecords_) where += " (after " + std::to_string(read_) + " frames)";
    throw ReplayError(where + ": " + message);
}

// The bound is checked before reading, so a record cannot run on into the end record's bytes. A
// limit equal to the file size means the header or the end record is being read, where running
// over means a cut file; a lower one means a record is wrong.
void ReplayReader::read(void* data, std::size_t size, std::uint64_t limit, const char* what) {
    if (pos_ + size > limit) {
        if (limit == size_) fail(pos_, std::string("the file ends inside the ") + what + ": it is truncated");
        fail(pos_, std::string("the ") + what + " runs into the end record: the recording is damaged");
    }
    in_.read(static_cast<char*>(data), static_cast<std::streamsize>(size));
    if (!in_) fail(pos_, std::string("cannot read the ") + what);
    pos_ += size;
}

// Puts the bytes together from the last to the first, as the file is little-endian on any machine:
// 34 12 gives 0x12, then 0x1234. At most 8 bytes fit.
std::uint64_t ReplayReader::number(std::size_t size, const char* what) {
    unsigned char b[8] = {};
    read(b, size, limit_, what);
    std::uint64_t v = 0;
    for (std::size_t i = size; i-- > 0;)
        v = v << 8 | b[i];
    return v;
}

float ReplayReader::stick(const char* what) {
    const std::uint64_t at = pos_;
    const float v = compat::bitCast<float>(u32(what));
    // The Input system holds sticks in [-1, 1]: anything else was never recorded.
    if (!(std::abs(v) <= 1.0f))
        fail(at, std::string("the ") + what + " is out of [-1, 1]: the recording is damaged");
    return v;
}

std::string ReplayReader::text(const char* what) {
    // The length comes first, so an empty text is read without complaint here; the callers refuse
    // it where a path is needed.
    const std::size_t length = u16(what);
    std::string s(length, '\0');
    read(s.data(), length, limit_, what);
    return s;
}

void ReplayReader::readHeader() {
    char magic[sizeof kMagic];
    read(magic, sizeof magic, size_, "header");
    if (!std::equal(std::begin(magic), std::end(magic), std::begin(kMagic)))
        fail(0, "not a hexgun recording (it does not begin with \"HEXGUNRP\")");
    // The version is checked before the fields behind it, since another version may lay them out
    // differently.
    const std::uint64_t versionAt = pos_;
    const std::uint16_t version = u16("header");
    if (version != kVersion)
        fail(versionAt, "recording version " + std::to_string(version) + "; this build reads version " +
                            std::to_string(kVersion));
    header_.seed = u32("header");
    const std::uint64_t frameTimeAt = pos_;
    header_.frameTime = compat::bitCast<float>(u32("header"));
    if (!std::isfinite(header_.frameTime) || header_.frameTime <= 0.0f)
        fail(frameTimeAt, "the frame time is not a number above 0: the recording is damaged");
    const std::uint64_t hashEveryAt = pos_;
    header_.hashEvery = u32("header");
    if (header_.hashEvery == 0) fail(hashEveryAt, "the hash interval is 0: the recording is damaged");
    const std::uint64_t sceneAt = pos_;
    header_.scene = text("header");
    if (header_.scene.empty()) fail(sceneAt, "the scene path is empty: the recording is damaged");
}

// Needs pos_ at the first record, just behind the header, and brings both pos_ and the stream back
// there when done.
void ReplayReader::readEnd() {
    if (size_ < pos_ + kEndRecordSize)
        fail(size_, "no end record after the header: the recording is truncated");
    const std::uint64_t recordsAt = pos_;
    pos_ = size_ - kEndRecordSize;
    in_.seekg(static_cast<std::streamoff>(pos_));
    const std::uint8_t tag = u8("end record");
    if (tag != kEndTag)
        fail(size_ - kEndRecordSize, "no end record (found " + byteText(tag) +
                                         " where it begins): the recording is truncated or damaged");
    frames_ = u64("end record");
    finalHash_ = u64("end record");
    // Lowered only now: the end record itself had to be read against the full file size. From here
    // on a read that reaches into it fails.
    limit_ = size_ - kEndRecordSize;
    pos_ = recordsAt;
    inRecords_ = true;
    in_.seekg(static_cast<std::streamoff>(pos_));
}

Input::Feed ReplayReader::nextFrame() {
    if (read_ >= frames_)
        fail(pos_, "asked for frame " + std::to_string(read_ + 1) + " of a recording of " +
                       std::to_string(frames_));
    if (pos_ >= limit_)
        fail(pos_, "the records stop after frame " + std::to_string(read_) + ", but the end record counts " +
                       std::to_string(frames_) + ": the recording is damaged");
    const std::uint64_t at = pos_;
    const std::uint8_t tag = u8("frame record");
    // With the five change bits masked off, only 0x80 may remain, so tags 0x80 to 0x9f pass while
    // 0xa0 or a hash tag is refused.
    if ((tag & ~kAllChanges) != kFrameTag)
        fail(at, "unknown record " + byteText(tag) + " where a frame should be: the recording is damaged");
    // Keys and sticks that are not marked as changed keep their previous values. Presses belong to
    // a single frame and must not carry over.
    Input::Feed feed = last_;
    feed.presses.clear();
    if (tag & kKeysChanged) {
        const std::uint64_t keysAt = pos_;
        const std::uint16_t keys = u16("keys");
        // Four keys of three bits use bits 0 to 11, so anything above them is an error. A value of
        // 40 gives key 1 the bits 40 >> 3 = 5 and leaves the others at 0.
        if (keys >> (Input::kKeyCount * kBitsPerKey))
            fail(keysAt, "key bits beyond the four keys: the recording is damaged");
        for (int k = 0; k < Input::kKeyCount; ++k)
            feed.keys[static_cast<std::size_t>(k)] =
                static_cast<std::uint8_t>((keys >> (k * kBitsPerKey)) & 7u);
    }
    for (int s = 0; s < Input::kStickCount; ++s)
        if (tag & (kFirstStickChanged << s)) {
            feed.sticks[static_cast<std::size_t>(s)].x = stick("stick value");
            feed.sticks[static_cast<std::size_t>(s)].y = stick("stick value");
        }
    if (tag & kPresses) {
        const std::uint64_t countAt = pos_;
        const std::uint8_t count = u8("press count");
        if (count == 0) fail(countAt, "a frame marked with presses holds none: the recording is damaged");
        for (std::uint8_t i = 0; i < count; ++i) {
            Input::Feed::Press press;
            press.object = u32("pressed button");
            const std::uint64_t pathAt = pos_;
            press.path = text("pressed button");
            if (press.path.empty()) fail(pathAt, "a pressed button without a path: the recording is damaged");
            feed.presses.push_back(std::move(press));
        }
    }
    last_ = feed;
    // Counted before the hash records are read, because they are checked against the number of
    // frames including this one.
    ++read_;
    readHashes();
    return feed;
}

// Takes every hash record up to the next frame or the end of the records. Each must name the frame
// just read; should there be several, the last one counts.
void ReplayReader::readHashes() {
    hashHere_.reset();
    while (pos_ < limit_) {
        const std::uint64_t at = pos_;
        std::uint8_t tag = 0;
        // Read straight from the stream, leaving pos_ alone, so that a tag belonging to the next
        // frame can be given back by seeking to the same place.
        in_.read(reinterpret_cast<char*>(&tag), 1);
        if (tag != kHashTag) {
            in_.seekg(static_cast<std::streamoff>(at));
            return;
        }
        ++pos_;
        const std::uint64_t frames = u64("hash record");
        const std::uint64_t hash = u64("hash record");
        if (frames != read_)
            fail(at, "a hash record for frame " + std::to_string(frames) + " where frame " +
                         std::to_string(read_) + " ends: the recording is damaged");
        hashHere_ = hash;
    }
}

// Only the hash behind the latest frame is held, so any other frame count gets no answer, as does
// a frame recorded without a hash.
std::optional<std::uint64_t> ReplayReader::hashAfter(std::uint64_t framesRun) const {
    return framesRun == read_ ? hashHere_ : std::nullopt;
}

void ReplayReader::expectEnd() {
    // Meaningful once nextFrame() has been called frames() times; before that, unread frames would
    // be reported as surplus.
    if (pos_ != limit_)
        fail(pos_, "records after the last frame the end record counts (" + std::to_string(frames_) +
                       "): the recording is damaged");
}

} // namespace hex::replay
