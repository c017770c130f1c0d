// Audio sources ask the scene's audio system for their clip; the null backend of headless runs
// counts what it was asked to play.
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/ScenarioRunner.h"
#include "platform/alloc/AllocationCounter.h"
#include "platform/media/AudioSource.h"
#include "tests/support/TempDir.h"
#include "tests/ui/SceneText.h"

namespace hex::test {
namespace {

// Gun's volume lies above 1 on purpose, to show the clamp. Shot begins inactive with playOnEnable,
// the way a pooled sound waits for use.
constexpr const char* kSources = R"([
    {"name": "Gun", "components": [{"type": "AudioSource", "clip": "reload", "volume": 1.5}]},
    {"name": "Player", "components": [{"type": "AudioSource", "clip": "hurt", "volume": 0.5}]},
    {"name": "Shot", "active": false, "components": [{"type": "AudioSource", "clip": "shot", "playOnEnable": true}]}])";

TEST(AudioSource, PlaysAreCountedPerClip) {
    SceneFromText s = sceneFromText(kSources);
    AudioSource& gun = s.component<AudioSource>("/Gun");
    gun.Play();
    gun.Play();
    s.component<AudioSource>("/Player").Play();
    EXPECT_EQ(s.audio->plays("reload"), 2);
    EXPECT_EQ(s.audio->plays("hurt"), 1);
    EXPECT_EQ(s.audio->plays("shot"), 0) << "created inactive: a pooled sound waits for its spawn";
    EXPECT_EQ(s.audio->totalPlays(), 3);
    // The last play was Player's, at 0.5; Gun's louder plays came earlier.
    EXPECT_EQ(s.audio->lastVolume(), 0.5f);
    gun.Play();
    EXPECT_EQ(s.audio->lastVolume(), 1.0f) << "volume is held to 0..1";
    // This count belongs to the source, two plays at first and one more just now, while the audio
    // system counts by clip name.
    EXPECT_EQ(gun.plays(), 3);
}

TEST(AudioSource, AnInactiveSourceIsSilentAndAPooledOnePlaysOnEverySpawn) {
    SceneFromText s = sceneFromText(kSources);
    s.object("/Gun").SetActive(false);
    // Play on an inactive source is no error; it does nothing and is not counted.
    s.component<AudioSource>("/Gun").Play();
    GameObject& shot = s.object("/Shot");
    // Each activation plays the clip once, so three spawns give three plays; switching the object
    // off adds none.
    for (int spawn = 0; spawn < 3; ++spawn) {
        shot.SetActive(true);
        shot.SetActive(false);
    }
    EXPECT_EQ(s.audio->plays("reload"), 0);
    EXPECT_EQ(s.audio->plays("shot"), 3);
}

// The clip's count was made on its first sound, mid-play; the source's creation makes it now.
TEST(AudioSource, ASourcesFirstSoundAllocatesNothing) {
    SceneFromText s = sceneFromText(kSources);
    EXPECT_EQ(s.audio->plays("shot"), 0);
    // Read after the scene is built, so what loading allocates stays out of the difference. Both
    // ways of starting a sound are measured: playOnEnable on Shot and a direct Play on Gun.
    const long before = heapAllocations();
    s.object("/Shot").SetActive(true);
    s.component<AudioSource>("/Gun").Play();
    EXPECT_EQ(heapAllocations() - before, 0);
    EXPECT_EQ(s.audio->plays("shot"), 1);
    EXPECT_EQ(s.audio->plays("reload"), 1);
}

TEST(AudioSource, ScenariosPlayItAndDumpItsCount) {
    TempDir dir;
    // The dump comes one step after the call, so it sees the play already counted and prints plays
    // as 1.
    const auto file =
        dir.write("s.json", std::string(R"({"sceneInline": {"objects": )") + kSources + R"(}, "steps": [
        {"after": 1, "call": {"object": "/Gun", "component": "AudioSource", "op": "Play"}},
        {"after": 2, "dump": {"object": "/Gun", "component": "AudioSource", "fields": ["plays"]}}]})");
    std::ostringstream out;
    runScenario(file, out, gameTypes());
    EXPECT_THAT(out.str(), ::testing::HasSubstr(R"("values":{"plays":1})"));
}

TEST(AudioSource, PlayingWithoutAClipOrAnAudioSystemIsAnErrorNamingTheObject) {
    SceneFromText s = sceneFromText(R"([{"name": "Mute", "components": [{"type": "AudioSource"}]}])");
    EXPECT_THAT([&] { s.component<AudioSource>("/Mute").Play(); },
                ::testing::ThrowsMessage<std::logic_error>(
                    ::testing::HasSubstr("/Mute: AudioSource.Play: no clip set")));

    // A scene made by hand has no audio system. The clip is set before Play, so the call gets past
    // the check for a missing clip and reaches the one for the missing system.
    Scene bare;
    GameObject& o = bare.createObject("Gun");
    o.AddComponent<AudioSource>()->clip = "reload";
    bare.awaken(o);
    EXPECT_THAT(
        [&] { o.GetComponent<AudioSource>()->Play(); },
        ::testing::ThrowsMessage<std::logic_error>(::testing::HasSubstr("the scene has no Audio system")));
}

} // namespace
} // namespace hex::test
