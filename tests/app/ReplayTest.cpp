// Recordings and replays of headless runs: ten minutes of the bot playing the bundled scene replay
// to the same state hashes frame for frame; one input changed in the recording shows as a
// parting at the next hashed frame; a recording that is damaged, truncated, foreign or of
// another version is refused naming the file and the byte; a recording that cannot be written
// does not stop the run; and the command line refuses what a replay cannot honour.
#include <bit>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/ReplayReader.h"
#include "app/ReplayWriter.h"
#include "tests/support/Program.h"
#include "tests/support/TempDir.h"

namespace hex::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// What one headless run printed, split so that the tests can compare the state hashes line by line
// and the summary by itself.
struct RunOutput {
    std::vector<nlohmann::ordered_json> hashes; // the {"frame","hash"} lines
    nlohmann::ordered_json summary;
};

// Runs the game inside the test process and sorts the JSON lines it printed. A ReplayError passes
// through to the caller, which the refusal tests rely on; the lines printed before it are then
// lost with the local stream.
RunOutput run(const HeadlessOptions& options) {
    std::ostringstream out;
    runHeadless(options, out);
    RunOutput r;
    for (const auto& line : jsonLines(out.str())) {
        // The summary has a "hash" of its own, so a hash line is told by having exactly these two
        // keys. A line of another shape becomes the summary, and a later one would replace an
        // earlier one.
        if (line.contains("frame") && line.contains("hash") && line.size() == 2)
            r.hashes.push_back(line);
        else
            r.summary = line;
    }
    return r;
}

// Options for a bot run on the bundled scene that is written to the file. Seed, frame time and
// hash interval keep their defaults: 60 frames a second and a hash after each 50th frame, which
// the numbers in the tests below depend on.
HeadlessOptions recording(const std::filesystem::path& file, float seconds, BotKind bot) {
    HeadlessOptions o;
    o.scene = bundledScene();
    o.seconds = seconds;
    o.bot = bot;
    o.record = file;
    return o;
}

// Only the file is set: the scene, the length and the inputs come from the recording. Leaving
// secondsGiven unset is what makes the replay run to the recording's end.
HeadlessOptions replaying(const std::filesystem::path& file) {
    HeadlessOptions o;
    o.replay = file;
    return o;
}

// The summary's fields that describe the game, not the machine, the process or the files.
nlohmann::ordered_json gameFields(nlohmann::ordered_json summary) {
    // Timings and allocations vary between two runs of the same game, and "record" and "replay"
    // differ because one run writes the file and the other reads it. The summary was passed by
    // value, so the caller's copy keeps these fields.
    for (const char* machine :
         {"frameMicrosMedian", "frameMicrosP99", "allocationsPerFrame", "record", "replay"})
        summary.erase(machine);
    return summary;
}

// Plays 600 seconds with the bot, replays the file and compares hash lines and summaries, then
// asks the same file for less and for more time than it holds.
TEST(Replay, TenMinutesOfTheBotPlayingReplayToTheSameHashes) {
    TempDir dir;
    const auto file = dir.path() / "play.rec";
    const RunOutput recorded = run(recording(file, 600.0f, BotKind::Play));
    // At 60 frames a second and a hash every 50 frames, 600 seconds come to 36000 frames and 720
    // hashes. The assertion stops the test early because front() and back() below need a list that
    // is not empty, and the shorter replay needs at least six entries to compare with.
    ASSERT_GE(recorded.hashes.size(), 100u) << recorded.summary.dump();
    EXPECT_EQ(recorded.hashes.front()["frame"], 50);
    // If the state hash stood still, the comparisons below would pass without showing anything, so
    // the first and last must differ.
    EXPECT_NE(recorded.hashes.front()["hash"], recorded.hashes.back()["hash"]);

    const RunOutput replayed = run(replaying(file));
    // Comparing the whole lists checks their length as well as the frame number and hash in each
    // line.
    EXPECT_EQ(replayed.hashes, recorded.hashes);
    EXPECT_EQ(replayed.summary["hash"], recorded.summary["hash"]);
    EXPECT_EQ(gameFields(replayed.summary), gameFields(recorded.summary));

    // A shorter replay plays the start of the recording; a longer one is refused.
    HeadlessOptions start = replaying(file);
    // Five seconds are 300 frames, with hashes at 50, 100, 150, 200, 250 and 300: the six lines
    // expected below.
    start.seconds = 5.0f;
    // The command line sets this when --seconds is given. Code that fills the options by hand has
    // to set it too, so that the length counts as asked for.
    start.secondsGiven = true;
    const RunOutput part = run(start);
    ASSERT_EQ(part.hashes.size(), 6u);
    // This form of std::equal reads as many entries from the recorded list as the replay has, so
    // the recorded list must be at least as long.
    EXPECT_TRUE(std::equal(part.hashes.begin(), part.hashes.end(), recorded.hashes.begin()));
    HeadlessOptions beyond = replaying(file);
    // One second more than was recorded: there are no inputs left to play, so the replay is
    // refused instead of running on without them.
    beyond.seconds = 601.0f;
    beyond.secondsGiven = true;
    EXPECT_THROW(run(beyond), replay::ReplayError);
}

// Copies a recording, changing what the left stick held before one frame.
void copyWithOneChange(const std::filesystem::path& from, const std::filesystem::path& to,
                       std::uint64_t frame) {
    // The reader is consumed in file order: first a frame's input, then the hash that may follow
    // it. The writer repeats that order and gets the same header, so the copy differs from the
    // original in one stick value.
    replay::ReplayReader reader(from);
    replay::ReplayWriter writer(to, reader.header());
    for (std::uint64_t f = 1; f <= reader.frames(); ++f) {
        Input::Feed feed = reader.nextFrame();
        // Picks a value that differs from whatever was held and stays within -1 to 1, as the
        // reader refuses values outside the range: 0.5 becomes -1, while 0 and -1 become 1. Frames
        // count from 1.
        if (f == frame) feed.sticks[0].x = feed.sticks[0].x > 0.0f ? -1.0f : 1.0f;
        writer.frame(feed);
        if (const auto h = reader.hashAfter(f)) writer.hash(f, *h);
    }
    // The hashes are copied as recorded and not worked out again. They still describe the
    // unchanged game, and that is how the replay can tell that it has parted from it.
    writer.finish(reader.frames(), reader.finalHash());
}

// The input changes at frame 620, and the recording holds hashes for frames 600 and 650. Frame 600
// must still match, and 650 is the first place where the difference can show.
TEST(Replay, OneChangedInputPartsAtTheNextHashedFrame) {
    TempDir dir;
    const auto file = dir.path() / "play.rec";
    const auto changed = dir.path() / "changed.rec";
    run(recording(file, 30.0f, BotKind::Play));
    copyWithOneChange(file, changed, 620);
    try {
        run(replaying(changed));
        FAIL() << "the changed recording replayed to its hashes";
    } catch (const replay::ReplayError& e) {
        EXPECT_THAT(e.what(),
                    HasSubstr(changed.string() + ": the replay parts from its recording at frame 650"));
    }
    HeadlessOptions printingOthers = replaying(changed);
    // 650 is not a multiple of 7 (the nearest printed frames are 644 and 651), so an error at 650
    // shows that the check follows the recording's interval and not the printing one.
    printingOthers.hashEvery = 7; // the recording's hashes are checked all the same
    try {
        run(printingOthers);
        FAIL() << "the changed recording replayed to its hashes, printing every 7th";
    } catch (const replay::ReplayError& e) {
        EXPECT_THAT(e.what(), HasSubstr("at frame 650"));
    }
    // Run once more as a program, because the in-process runs lose their output when they throw.
    // Here the hash lines printed before the error can be seen.
    const ProgramRun program = runHexgun("headless --replay " + changed.string());
    EXPECT_NE(program.exitCode, 0);
    EXPECT_THAT(program.out, HasSubstr("at frame 650"));
    EXPECT_THAT(program.out, HasSubstr(R"({"frame":600,"hash":)")) << "the frames before still match";
}

// A small recording written byte by byte: frame 1 holds D and the left stick, frames 2..10 hold on.
struct SmallRecording {
    // The file's contents. Tests damage them in place before writing them to disk.
    std::string bytes;
    // Where the first frame record starts. It depends on the length of the scene's path, so tests
    // count offsets after the header from here and not from fixed numbers.
    std::size_t headerSize = 0;

    // Builds the header, ten frames and the end record. In the header the version is at byte 8,
    // the frame time at 14, the hash interval at 18, the length of the scene's path at 22 and the
    // path itself from 24 on.
    SmallRecording() {
        // Numbers are stored low byte first, whatever the machine's own order: 0x1234 becomes 34
        // 12. The wider writers build on this one, low half first.
        auto u16 = [&](std::uint16_t v) { bytes += {static_cast<char>(v), static_cast<char>(v >> 8)}; };
        auto u32 = [&](std::uint32_t v) {
            u16(static_cast<std::uint16_t>(v));
            u16(static_cast<std::uint16_t>(v >> 16));
        };
        auto u64 = [&](std::uint64_t v) {
            u32(static_cast<std::uint32_t>(v));
            u32(static_cast<std::uint32_t>(v >> 32));
        };
        const std::string scene = bundledScene().generic_string();
        bytes = "HEXGUNRP";
        u16(1);
        u32(1);
        u32(std::bit_cast<std::uint32_t>(1.0f / 60.0f));
        // A hash every 50 frames: with ten frames none falls due, so the recording holds no hash
        // records.
        u32(50);
        u16(static_cast<std::uint16_t>(scene.size()));
        bytes += scene;
        headerSize = bytes.size();
        // The high bit marks a frame and the low bits say what follows. This record takes 1 byte
        // here, 2 for the keys and 4 for each stick axis, 11 in all.
        bytes += '\x83'; // a frame: keys and the left stick changed
        u16(3u << 3);    // D (key 1, bits 3 to 5): held, went down
        u32(std::bit_cast<std::uint32_t>(0.5f));
        u32(std::bit_cast<std::uint32_t>(0.0f));
        // Nothing changed in these frames, so each is the bare frame byte and the keys and stick
        // stay as they were.
        for (int f = 2; f <= 10; ++f)
            bytes += '\x80';
        // The end record takes 17 bytes: the letter, the frame count and the final hash. The count
        // therefore starts 16 bytes before the end of the file.
        bytes += 'E';
        u64(10);
        u64(0);
    }
    // Overwrites bytes in place, low byte first, without growing the file: the whole range must
    // already exist, and size may be at most 4, the width of v. Four bytes are enough for the
    // 64-bit frame count, whose upper half is zero here.
    void put(std::size_t at, std::uint32_t v, int size) {
        for (int i = 0; i < size; ++i)
            bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
    }
};

// One way to damage a small recording, and the text its refusal must contain. The text is a
// function because some byte offsets depend on headerSize.
struct DamageCase {
    const char* name;
    std::function<void(SmallRecording&)> damage;
    std::function<std::string(const SmallRecording&)> expected;
};

// Adds nothing of its own; it gives the damage cases a suite to run in.
class DamagedRecording : public ::testing::TestWithParam<DamageCase> {};

// The expected text is worked out on the whole recording, before the damage. Each case must also
// name the file and some byte, even where its own text leaves the offset out.
TEST_P(DamagedRecording, IsRefusedNamingTheFileAndTheByte) {
    TempDir dir;
    SmallRecording r;
    const std::string expected = GetParam().expected(r);
    GetParam().damage(r);
    const auto file = dir.write("damaged.rec", r.bytes);
    try {
        run(replaying(file));
        FAIL() << "replayed";
    } catch (const replay::ReplayError& e) {
        EXPECT_THAT(e.what(), HasSubstr(file.string() + ": byte "));
        EXPECT_THAT(e.what(), HasSubstr(expected));
    }
}

// Builds the start of an expected message: at(14, ": the frame time") gives "byte 14: the frame
// time".
std::string at(std::size_t byte, const std::string& then) {
    return "byte " + std::to_string(byte) + then;
}

// The cases go through the file from front to back: header fields, a cut end, frame records, the
// end record's count and a misplaced hash. Each breaks one thing, so that the message can be tied
// to it. Cutting to 20 bytes, for example, ends the file within the hash interval at bytes 18 to
// 21.
INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedRecording,
    ::testing::Values(
        DamageCase{"Empty", [](SmallRecording& r) { r.bytes.clear(); },
                   [](const SmallRecording&) {
                       return at(0, ": the file ends inside the header: it is truncated");
                   }},
        DamageCase{"CutInTheHeader", [](SmallRecording& r) { r.bytes.resize(20); },
                   [](const SmallRecording&) { return std::string("ends inside the header"); }},
        DamageCase{"NotARecording", [](SmallRecording& r) { r.bytes.replace(0, 8, "{\"frame\""); },
                   [](const SmallRecording&) { return at(0, ": not a hexgun recording"); }},
        DamageCase{
            "AnotherVersion", [](SmallRecording& r) { r.put(8, 2, 2); },
            [](const SmallRecording&) { return at(8, ": recording version 2; this build reads version 1"); }},
        DamageCase{"NoFrameTime", [](SmallRecording& r) { r.put(14, 0, 4); },
                   [](const SmallRecording&) { return at(14, ": the frame time is not a number above 0"); }},
        DamageCase{"NoHashInterval", [](SmallRecording& r) { r.put(18, 0, 4); },
                   [](const SmallRecording&) { return at(18, ": the hash interval is 0"); }},
        DamageCase{"EndRecordCutOff", [](SmallRecording& r) { r.bytes.resize(r.bytes.size() - 17); },
                   [](const SmallRecording&) { return std::string("no end record"); }},
        DamageCase{"LastByteCutOff", [](SmallRecording& r) { r.bytes.pop_back(); },
                   [](const SmallRecording&) { return std::string("the recording is truncated"); }},
        DamageCase{"UnknownRecord", [](SmallRecording& r) { r.bytes[r.headerSize] = '\x7f'; },
                   [](const SmallRecording& r) {
                       // 0x7f lacks the high bit that marks a frame. It replaces the first frame's
                       // byte, so no frame has been read when it is met.
                       return at(r.headerSize,
                                 " (after 0 frames): unknown record 0x7f where a frame should be");
                   }},
        DamageCase{"KeyBitsBeyondTheKeys", [](SmallRecording& r) { r.put(r.headerSize + 1, 0xf000, 2); },
                   [](const SmallRecording& r) {
                       // The key bits follow the frame byte. With three bits to a key, 0xf000 sets
                       // bits 12 to 15, past the last key.
                       return at(r.headerSize + 1, " (after 0 frames): key bits beyond");
                   }},
        DamageCase{"StickOutOfRange",
                   [](SmallRecording& r) { r.put(r.headerSize + 3, std::bit_cast<std::uint32_t>(2.0f), 4); },
                   [](const SmallRecording& r) {
                       // The stick's x comes after the frame byte and two bytes of keys, hence 3.
                       return at(r.headerSize + 3, " (after 0 frames): the stick value");
                   }},
        DamageCase{"NotANumberOnAStick", [](SmallRecording& r) { r.put(r.headerSize + 7, 0x7fc00000u, 4); },
                   [](const SmallRecording& r) {
                       // The y axis lies four bytes after x. 0x7fc00000 is a float NaN, which
                       // compares false with both ends of a range, so a check that looks only for
                       // values too low or too high would let it through.
                       return at(r.headerSize + 7, " (after 0 frames): the stick value");
                   }},
        DamageCase{"EndRecordCountsMoreFrames", [](SmallRecording& r) { r.put(r.bytes.size() - 16, 11, 4); },
                   [](const SmallRecording&) {
                       // Ten frames are there and the count is raised to 11. The case after it
                       // lowers the count to 9, which leaves the tenth frame as a record too many.
                       return std::string("the records stop after frame 10, but the end record counts 11");
                   }},
        DamageCase{"FramesBeyondTheCount", [](SmallRecording& r) { r.put(r.bytes.size() - 16, 9, 4); },
                   [](const SmallRecording&) { return std::string("records after the last frame"); }},
        DamageCase{"HashRecordOutOfPlace",
                   [](SmallRecording& r) {
                       std::string hash = "H";
                       // The lengths are given because a string built from a bare literal ends at
                       // its first zero byte and would keep only the 5.
                       hash += std::string("\x05\0\0\0\0\0\0\0", 8) + std::string(8, '\0');
                       // Frame 1 takes 11 bytes, so the hash record lands right behind it, where
                       // only a hash for frame 1 could stand.
                       r.bytes.insert(r.headerSize + 11, hash);
                   },
                   [](const SmallRecording& r) {
                       return at(r.headerSize + 11,
                                 " (after 1 frames): a hash record for frame 5 where frame 1 ends");
                   }}),
    [](const auto& c) { return std::string(c.param.name); });

// The scene's fields hold paths resolved against the scene's own, and they are hashed with the
// state: a run started by a relative --scene once hashed apart from its replay, which loads the
// absolute path the recording names.
TEST(Replay, ARunStartedByARelativeScenePathReplays) {
    // The recording run starts in the scene's folder and names the scene by its bare file name;
    // the replay is not given that folder. It can find the scene only if the recording names it in
    // full. Exit code 0 also means the hashes matched, since a parting ends the program with an
    // error.
    TempDir dir;
    const auto file = dir.path() / "relative.rec";
    const std::filesystem::path scene = bundledScene();
    const ProgramRun recorded = runHexgun("headless --seconds 3 --bot play --scene " +
                                              scene.filename().string() + " --record " + file.string(),
                                          scene.parent_path().string());
    ASSERT_EQ(recorded.exitCode, 0) << recorded.out;
    const ProgramRun replayed = runHexgun("headless --replay " + file.string());
    EXPECT_EQ(replayed.exitCode, 0) << replayed.out;
}

// The same refusals seen from outside: the message reaches the program's output and the exit code
// is 1. A file that is missing and a folder in place of a file get messages of their own, without
// a byte.
TEST(Replay, ADamagedRecordingEndsTheProgramWithAnError) {
    TempDir dir;
    SmallRecording r;
    r.put(8, 7, 2);
    const auto file = dir.write("old.rec", r.bytes);
    const ProgramRun program = runHexgun("headless --replay " + file.string());
    EXPECT_EQ(program.exitCode, 1);
    EXPECT_THAT(program.out, HasSubstr(file.string() + ": byte 8: recording version 7"));
    const ProgramRun missing = runHexgun("headless --replay " + (dir.path() / "gone.rec").string());
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_THAT(missing.out, HasSubstr("gone.rec: cannot open the recording"));
    const ProgramRun folder = runHexgun("headless --replay " + dir.path().string());
    EXPECT_EQ(folder.exitCode, 1);
    EXPECT_THAT(folder.out, HasSubstr(dir.path().string() + ": is a folder, not a recording"));
}

TEST(Replay, ARecordingThatCannotBeWrittenLetsTheRunGoOnAndSaysSoOnce) {
    TempDir dir;
    // A path that leads through a plain file cannot be created by any user, root included, so this
    // works where file modes would stop nothing.
    const auto notAFolder = dir.write("file", "x");
    const ProgramRun program =
        runHexgun("headless --seconds 2 --bot random --record " + (notAFolder / "run.rec").string());
    EXPECT_EQ(program.exitCode, 0) << program.out;
    const std::string said = "cannot write the recording";
    const auto first = program.out.find(said);
    ASSERT_NE(first, std::string::npos) << program.out;
    // Looks for the message again from just past its first place; finding none shows it was not
    // repeated for later frames.
    EXPECT_EQ(program.out.find(said, first + 1), std::string::npos) << "said more than once";
    EXPECT_THAT(program.out, HasSubstr(R"("mode":"headless")"));
}

// Arguments that must be refused, without the program's name, and a part of the message that says
// why.
struct RefusedCase {
    const char* name;
    std::vector<std::string> args;
    const char* message;
};

class ReplayCommandLine : public ::testing::TestWithParam<RefusedCase> {};

// Works on the arguments alone: the files named "r" and "s" are not created, so the refusal has to
// come before anything is opened.
TEST_P(ReplayCommandLine, RefusesWhatARecordingCannotHonour) {
    try {
        parseCommandLine(GetParam().args);
        FAIL() << "accepted";
    } catch (const UsageError& e) {
        EXPECT_THAT(e.what(), HasSubstr(GetParam().message));
    }
}

// AnotherScene puts its flag before --replay and the other conflicts put theirs after it, so the
// check must not depend on the order. The last two cases cover an interval of 0 and one that is
// not a number.
INSTANTIATE_TEST_SUITE_P(
    Flags, ReplayCommandLine,
    ::testing::Values(
        RefusedCase{"ASeedBesideTheRecordings", {"headless", "--replay", "r", "--seed", "3"}, "drop --seed"},
        RefusedCase{"AnotherScene", {"headless", "--scene", "s.json", "--replay", "r"}, "drop --scene"},
        RefusedCase{"ABot", {"headless", "--replay", "r", "--bot", "idle"}, "drop --bot"},
        RefusedCase{"RecordingAReplay", {"headless", "--replay", "r", "--record", "s"}, "drop --record"},
        // The new runs after wins are button presses in the recording already.
        RefusedCase{"PlayingOn", {"headless", "--replay", "r", "--play-on"}, "drop --play-on"},
        RefusedCase{"RecordingSeveralRuns",
                    {"headless", "--record", "r", "--runs", "2"},
                    "--record takes a single run"},
        RefusedCase{"HashEveryZeroFrames", {"headless", "--hash-every", "0"}, "--hash-every expects"},
        RefusedCase{"HashEveryFewFrames", {"headless", "--hash-every", "few"}, "--hash-every expects"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(ReplayCommandLine, TakesTheRecordingFlags) {
    const Command c =
        parseCommandLine({"headless", "--replay", "r.rec", "--seconds", "4", "--hash-every", "7"});
    EXPECT_EQ(c.headless.replay, "r.rec");
    EXPECT_TRUE(c.headless.secondsGiven);
    EXPECT_EQ(c.headless.hashEvery, 7u);
    // Without --seconds the flag stays false, which a replay takes as playing the whole recording.
    EXPECT_FALSE(parseCommandLine({"headless", "--record", "r.rec"}).headless.secondsGiven);
}

} // namespace
} // namespace hex::test
