// The art, font and sound a windowed run loads: the sprite manifest and its sheets, the font
// that covers the Chinese labels, label textures, and the sound folder. Bad files are errors
// that name the file and the place.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL_image.h>

#include "platform/sdl/Assets.h"
#include "platform/sdl/FontLocator.h"
#include "platform/sdl/MixerAudio.h"
#include "platform/sdl/SdlLibraries.h"
#include "platform/sdl/SpriteAtlas.h"
#include "platform/sdl/TextCache.h"
#include "tests/sdl/SdlTestSupport.h"
#include "tests/support/TempDir.h"

namespace hex::test {
namespace {

using ::testing::HasSubstr;

// Loads the shipped sheets, font and sounds through the platform/sdl loaders, then feeds the same
// loaders bad input. The fixtures set up what each loader needs first: Atlas takes its renderer
// from OffscreenRenderer, AtlasErrors runs that setup once per broken manifest, Labels adds a
// TextCache on the same renderer, and Sound starts SDL's audio on the dummy drivers. Tests of
// failing loads share one pattern: ADD_FAILURE is reached when nothing is thrown, and the catch
// block then looks for the path in the message.
class Atlas : public OffscreenRenderer {};

TEST_F(Atlas, CutsTheBuiltSheetsByFrameName) {
    const sdl::SpriteAtlas atlas(*renderer, sdl::locateAssets().manifest());
    // A name is "sheet/frame"; the bare sheet name further down gives frame 0.
    const auto run1 = atlas.find("witch/run1");
    ASSERT_TRUE(run1);
    EXPECT_EQ(run1->sheet->name, "witch");
    EXPECT_EQ(run1->rect().w, 16);
    EXPECT_EQ(run1->rect().h, 24);
    EXPECT_EQ(run1->sheet->pivot, glm::vec2(8.0f, 24.0f));
    EXPECT_EQ(run1->frame, 3) << "idle0, idle1, run0, run1";
    const auto first = atlas.find("witch");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->frame, 0);
    // A missing frame in a known sheet, an unknown sheet and an index past the end all come back
    // empty instead of throwing.
    EXPECT_FALSE(atlas.find("witch/fly"));
    EXPECT_FALSE(atlas.find("dragon"));
    EXPECT_FALSE(atlas.frame(*run1->sheet, 99));
}

struct AtlasErrorCase {
    const char* name;
    const char* manifest; // null: no manifest file at all
    const char* expected;
};

class AtlasErrors : public Atlas, public ::testing::WithParamInterface<AtlasErrorCase> {};

TEST_P(AtlasErrors, NameTheFileAndThePlace) {
    TempDir dir;
    // One 32 x 16 sheet image for the manifests to name.
    sdl::SurfacePtr image(SDL_CreateRGBSurfaceWithFormat(0, 32, 16, 32, SDL_PIXELFORMAT_ARGB8888));
    // The image has to be real, so that the rectangle cases get as far as being measured against
    // its 32 x 16 pixels; the NoImage case names b.png, which is not written.
    ASSERT_EQ(IMG_SavePNG(image.get(), (dir.path() / "a.png").c_str()), 0);
    const auto file = dir.path() / "sprites.json";
    // With a null manifest nothing is written, so the path handed to the atlas names a file that
    // does not exist.
    if (GetParam().manifest) dir.write("sprites.json", GetParam().manifest);
    try {
        sdl::SpriteAtlas atlas(*renderer, file);
        ADD_FAILURE() << "loaded";
    } catch (const sdl::AtlasError& e) {
        EXPECT_THAT(e.what(), HasSubstr(file.string()));
        EXPECT_THAT(e.what(), HasSubstr(GetParam().expected));
    }
}

// The body is a string literal that the compiler joins to its neighbours. It follows a comma, so
// it must supply at least one key; the closing braces end sheet "a", the sheet list and the top
// level.
#define SHEET(body)                                                                                                            \
    R"({"sheets": {"a": {"image": "a.png", "frameWidth": 16, "frameHeight": 16, "pixelsPerUnit": 16, "pivot": [0, 16], )" body \
    "}}}"

// RectOutside starts at x 16 and is 32 wide, so it ends at 48 in an image of 32. 1e400 is valid
// JSON grammar but exceeds the largest double, about 1.8e308, and is expected to be reported as
// malformed.
INSTANTIATE_TEST_SUITE_P(
    Files, AtlasErrors,
    ::testing::Values(
        AtlasErrorCase{"Missing", nullptr, "cannot open the sprite manifest"},
        AtlasErrorCase{"Malformed", "{\"sheets\": {", "malformed JSON"},
        AtlasErrorCase{"NumberBeyondDoubleRange", "{\"sheets\": 1e400}", "malformed JSON"},
        AtlasErrorCase{"NoSheets", "{}", "top level: needs \"sheets\""},
        AtlasErrorCase{"NoFrameWidth", R"({"sheets": {"a": {"image": "a.png"}}})",
                       "sheets.a: needs \"frameWidth\""},
        AtlasErrorCase{"RectOutside", SHEET(R"("frames": [{"name": "x", "rect": [16, 0, 32, 16]}])"),
                       "sheets.a.frames[0].rect: lies outside the 32x16 image"},
        AtlasErrorCase{"RectNotWhole", SHEET(R"("frames": [{"name": "x", "rect": [0, 0, 16.5, 16]}])"),
                       "sheets.a.frames[0].rect: expected [x, y, w, h]"},
        AtlasErrorCase{
            "NoImage",
            R"({"sheets": {"a": {"image": "b.png", "frameWidth": 16, "frameHeight": 16, "pixelsPerUnit": 16,
                                         "pivot": [0, 16], "frames": []}}})",
            "sheets.a.image: cannot load"}),
    [](const auto& c) { return std::string(c.param.name); });

#undef SHEET

TEST(GameFont, FoundFontCoversTheLevelLabel) {
    // Clears the variable for this test, so a setting on the developer's machine cannot decide
    // which font is checked.
    const ScopedEnv unset("HEXGUN_FONT", nullptr);
    const std::filesystem::path font = sdl::locateGameFont();
    // Declared before the font, so it is destroyed after it: the font must be closed while SDL_ttf
    // is still running.
    const sdl::SdlLibraries libraries(0);
    sdl::FontPtr opened(TTF_OpenFont(font.c_str(), 24));
    ASSERT_TRUE(opened) << font << ": " << TTF_GetError();
    // The two code points are 等 and 级, the label's characters. A failure prints the number in
    // decimal, 31561 for 0x7B49.
    for (Uint32 c : {0x7B49u, 0x7EA7u, static_cast<Uint32>('A')})
        EXPECT_TRUE(TTF_GlyphIsProvided32(opened.get(), c)) << c;
}

TEST(GameFont, EnvironmentSettingWinsAndAMissingFileIsNamed) {
    TempDir dir;
    // Locating is a matter of the file being there; its content is not a font, and the path still
    // has to come back.
    const auto mine = dir.write("mine.ttf", "not really a font, but a file");
    {
        const ScopedEnv chosen("HEXGUN_FONT", mine.c_str());
        EXPECT_EQ(sdl::locateGameFont(), mine);
    }
    const auto missing = dir.path() / "gone.ttf";
    const ScopedEnv chosen("HEXGUN_FONT", missing.c_str());
    try {
        sdl::locateGameFont();
        ADD_FAILURE() << "found";
    } catch (const sdl::FontNotFound& e) {
        EXPECT_THAT(e.what(), HasSubstr("HEXGUN_FONT"));
        EXPECT_THAT(e.what(), HasSubstr(missing.string()));
    }
}

class Labels : public OffscreenRenderer {
protected:
    void SetUp() override {
        // The base must run first, because it makes the renderer that the cache is built on.
        OffscreenRenderer::SetUp();
        cache.emplace(*renderer, sdl::locateGameFont());
    }
    // Optional because the renderer does not exist until SetUp. As a member of the derived class
    // it is also destroyed before the base's renderer.
    std::optional<sdl::TextCache> cache;
};

TEST_F(Labels, GlyphsAreRenderedOncePerSizeWhateverTheColourOrLabel) {
    const SDL_Color white{255, 255, 255, 255}, gold{255, 216, 76, 255};
    // Measuring already renders the three glyphs, so the gold draw of the same label adds none.
    // 等级2 then adds its digit for 4, and size 32 adds three more for 7.
    const glm::ivec2 size = cache->measure("等级1", 24);
    EXPECT_GT(size.x, size.y) << "three glyphs side by side";
    EXPECT_EQ(cache->glyphCount(), 3u);
    cache->draw("等级1", 24, gold, {0, 0});
    cache->draw("等级2", 24, white, {0, 0});
    EXPECT_EQ(cache->glyphCount(), 4u) << "only the new digit";
    cache->draw("等级1", 32, white, {0, 0});
    EXPECT_EQ(cache->glyphCount(), 7u) << "another size renders its own";
    EXPECT_EQ(cache->measure("", 24), glm::ivec2(0, 0));
}

TEST_F(Labels, LinesStackAtTheFontsLineSkip) {
    const glm::ivec2 one = cache->measure("score", 20), two = cache->measure("score\nscore 10", 20);
    EXPECT_GT(two.x, one.x) << "as wide as the longer line";
    // Two lines should be about twice as high as one, with room for the font's spacing: for a line
    // of 24 pixels, more than 36 and at most 60.
    EXPECT_GT(two.y, one.y * 3 / 2);
    EXPECT_LE(two.y, one.y * 5 / 2);
}

TEST_F(Labels, DrawnTextTakesItsColour) {
    const SDL_Color gold{255, 216, 76, 255};
    SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer.get());
    cache->draw("HHHH", 40, gold, {4, 4});
    SDL_RenderPresent(renderer.get());
    bool found = false;
    // Glyph edges blend with the black background, so an exact match needs a pixel fully covered
    // by a stroke; the large size and the broad H make sure there are some. The scan stops at the
    // first match.
    for (int y = 4; y < 60 && !found; ++y)
        for (int x = 4; x < 60 && !found; ++x)
            found = colourAt(*surface, x, y).r == gold.r && colourAt(*surface, x, y).g == gold.g &&
                    colourAt(*surface, x, y).b == gold.b;
    EXPECT_TRUE(found) << "solid ink in the label's colour";
}

class Sound : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL picks its drivers when a subsystem starts, so the dummy ones must be chosen before
        // the next line.
        useDummyDrivers();
        libraries.emplace(SDL_INIT_AUDIO);
    }
    std::optional<sdl::SdlLibraries> libraries;
};

TEST_F(Sound, PlaysTheBuiltClipsByName) {
    sdl::MixerAudio audio(sdl::locateAssets().soundDir);
    for (const char* clip : {"shot", "jump", "blast", "hurt"})
        EXPECT_TRUE(audio.hasClip(clip)) << clip;
    audio.play("shot", 0.5f);
    audio.play("shot", 2.0f); // held to full volume
}

TEST_F(Sound, ClipWithoutAFileIsReportedOnce) {
    sdl::MixerAudio audio(sdl::locateAssets().soundDir);
    ::testing::internal::CaptureStderr();
    audio.play("trumpet", 1.0f);
    audio.play("trumpet", 1.0f);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(said, HasSubstr("\"trumpet\""));
    // First and last position agree when the name occurs once. They would also agree if it were
    // absent, which the check above rules out.
    EXPECT_EQ(said.find("trumpet"), said.rfind("trumpet"));
}

TEST_F(Sound, FolderWithoutSoundsIsAnErrorNamingIt) {
    TempDir dir;
    try {
        // The folder exists but is empty, so this is about missing clips, not a missing path.
        sdl::MixerAudio audio(dir.path());
        ADD_FAILURE() << "opened";
    } catch (const sdl::SdlError& e) {
        EXPECT_THAT(e.what(), HasSubstr(dir.path().string()));
    }
}

} // namespace
} // namespace hex::test
