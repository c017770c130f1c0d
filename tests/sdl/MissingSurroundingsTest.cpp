// A windowed run on a machine that lacks what it needs: a font that is missing, empty, not a
// font at all or without the game's Chinese; no sound device; a sound folder without sounds.
// Each runs on (labels left out or drawn as boxes, silence) and says what it lacks once.
#include <functional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/sdl/Assets.h"
#include "platform/sdl/GameSound.h"
#include "platform/sdl/MixerAudio.h"
#include "platform/sdl/TextCache.h"
#include "tests/sdl/SdlTestSupport.h"
#include "tests/support/TempDir.h"

namespace hex::test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A font with Latin letters but none of the Chinese characters the labels use. The path is fixed,
// so the case built on it is skipped on a machine without that file.
constexpr const char* kLatinOnlyFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Steps one character past each match, so overlapping matches count too: "aa" is found twice in
// "aaa".
std::size_t timesSaid(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

struct FontCase {
    const char* name;
    // Gets the test's own temporary folder, so a file written there is still in place while the
    // cache uses it; may return an empty path.
    std::function<std::filesystem::path(const TempDir&)> font;
    // Boxes count as drawn: a font that opens but lacks the characters still gives a label a
    // width.
    bool labelsDrawn;
    const char* said; // once; nullptr: nothing
};

class MissingFont : public OffscreenRenderer, public ::testing::WithParamInterface<FontCase> {};

// Two texts and two sizes go through one cache, so an answer kept for a single text or size can't
// be what holds the message to one.
TEST_P(MissingFont, LabelsGoOnAndTheLackIsSaidOnce) {
    TempDir dir;
    const std::filesystem::path font = GetParam().font(dir);
    // Compares with this one path because in "GoneSinceItWasFound" a missing file is the very
    // thing tested and must not be skipped.
    if (font == kLatinOnlyFont && !std::filesystem::exists(font)) GTEST_SKIP() << "no DejaVu Sans here";
    sdl::TextCache cache(*renderer, font);
    const SDL_Color white{255, 255, 255, 255};
    ::testing::internal::CaptureStderr();
    // Capture began after the cache was made, so what counts is what measuring and drawing say.
    const glm::ivec2 level = cache.measure("等级1", 24);
    cache.draw("等级2", 24, white, {0, 0});
    cache.draw("等级1", 32, white, {0, 0});
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(level.x > 0, GetParam().labelsDrawn);
    if (!GetParam().said) {
        EXPECT_THAT(said, IsEmpty());
        return;
    }
    EXPECT_EQ(timesSaid(said, GetParam().said), 1u) << said;
    // Counting the prefix as well catches a second message in other words, which the count above
    // would miss.
    EXPECT_EQ(timesSaid(said, "hexgun: "), 1u) << said;
    if (!font.empty()) {
        EXPECT_THAT(said, HasSubstr(font.string()));
    }
}

// U+7B49 is 等, the first character of the first label measured; the expected text stops there,
// leaving room for more characters after it.
INSTANTIATE_TEST_SUITE_P(
    Fonts, MissingFont,
    ::testing::Values(FontCase{"NotAFont", [](const TempDir& d) { return d.write("bad.ttf", "not a font"); },
                               false, "cannot open the font"},
                      FontCase{"EmptyFile", [](const TempDir& d) { return d.write("empty.ttf", ""); }, false,
                               "cannot open the font"},
                      FontCase{"GoneSinceItWasFound", [](const TempDir& d) { return d.path() / "gone.ttf"; },
                               false, "cannot open the font"},
                      // The finder has said why already.
                      FontCase{"NoneFound", [](const TempDir&) { return std::filesystem::path(); }, false,
                               nullptr},
                      FontCase{"WithoutTheChineseLabels",
                               [](const TempDir&) { return std::filesystem::path(kLatinOnlyFont); }, true,
                               "lacks some of the labels' characters (U+7B49"}),
    [](const auto& c) { return std::string(c.param.name); });

// The empty path expected here is what "NoneFound" hands to the cache, which then stays quiet: the
// two tests together keep a missing font to one message. The parameterised suite registers as
// Fonts/MissingFont, so this plain test doesn't clash with its fixture.
TEST(MissingFont, AFontSettingThatNamesNoFileLeavesTheFontEmptyAndSaysSo) {
    TempDir dir;
    const ScopedEnv chosen("HEXGUN_FONT", (dir.path() / "gone.ttf").c_str());
    ::testing::internal::CaptureStderr();
    const sdl::AssetPaths assets = sdl::locateAssets();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(assets.font.empty());
    EXPECT_EQ(timesSaid(said, "hexgun: "), 1u) << said;
    EXPECT_THAT(said, HasSubstr("HEXGUN_FONT"));
    EXPECT_THAT(said, HasSubstr("playing without labels"));
}

struct SoundCase {
    const char* name;
    const char* driver;
    // When false, the sounds come from an empty temporary folder.
    bool withSounds;
    const char* said;
};

class MissingSound : public ::testing::TestWithParam<SoundCase> {};

// Each case takes away one thing: a usable driver with the real sound folder, or the sounds with
// the dummy driver.
TEST_P(MissingSound, TheGamePlaysSilentlyAndSaysWhy) {
    useDummyDrivers();
    TempDir empty;
    // Set before GameSound is made, since SDL reads this variable when it starts audio, and after
    // useDummyDrivers so that the case's own driver wins.
    const ScopedEnv driver("SDL_AUDIODRIVER", GetParam().driver);
    ::testing::internal::CaptureStderr();
    std::optional<sdl::GameSound> sound;
    sound.emplace(GetParam().withSounds ? sdl::locateAssets().soundDir : empty.path());
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(sound->silent());
    // Declared after the sound, so it is destroyed before it.
    const auto audio = sound->takeAudio();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(dynamic_cast<sdl::MixerAudio*>(audio.get()), nullptr) << "silence, not the mixer";
    // Nothing is checked afterwards: the call just has to return, as the game goes on asking for
    // clips when there is no sound.
    audio->play("shot", 1.0f);
    EXPECT_EQ(timesSaid(said, "hexgun: playing without sound: "), 1u) << said;
    EXPECT_THAT(said, HasSubstr(GetParam().said));
}

INSTANTIATE_TEST_SUITE_P(Devices, MissingSound,
                         ::testing::Values(SoundCase{"NoSuchAudioDriver", "no-such-driver", true, "cannot"},
                                           SoundCase{"NoSoundFiles", "dummy", false, "no sounds (.wav)"}),
                         [](const auto& c) { return std::string(c.param.name); });

// The counterpart of the silent cases: with the same dummy driver as "NoSoundFiles" but the real
// folder the mixer is used, so the silence there comes from the empty folder and not from the
// driver.
TEST(GameSound, WithADeviceAndTheClipsItPlaysThroughTheMixer) {
    useDummyDrivers();
    const ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    ::testing::internal::CaptureStderr();
    sdl::GameSound sound(sdl::locateAssets().soundDir);
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), IsEmpty());
    EXPECT_FALSE(sound.silent());
    const auto audio = sound.takeAudio();
    EXPECT_NE(dynamic_cast<sdl::MixerAudio*>(audio.get()), nullptr);
}

} // namespace
} // namespace hex::test
