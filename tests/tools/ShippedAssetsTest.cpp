// The art and sound sources the game ships must always build: these read the real files under
// tools/ and check the sheets, states and sounds the game looks up by name.

#include "Palette.h"
#include "RecipeReader.h"
#include "SheetParser.h"
#include "TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

namespace hex {
namespace {

const std::filesystem::path kToolsDir = HEX_TOOLS_DIR;

class ShippedArtTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const auto palettePath = (kToolsDir / "artgen" / "palette.txt").string();
        const auto palette = art::Palette::parse(art::readTextFile(palettePath), palettePath);
        for (const auto& entry : std::filesystem::directory_iterator(kToolsDir / "artgen" / "sprites")) {
            if (entry.path().extension() != ".txt") continue;
            const auto path = entry.path().string();
            const auto name = entry.path().stem().string();
            sheets_->emplace(name, art::parseSheet(art::readTextFile(path), path, name, palette));
        }
    }
    static void TearDownTestSuite() { sheets_->clear(); }

    static const art::Sheet& sheet(const std::string& name) {
        const auto it = sheets_->find(name);
        if (it == sheets_->end()) throw std::runtime_error("no sheet " + name);
        return it->second;
    }

    static std::size_t framesOf(const art::Sheet& sheet, const std::string& state) {
        for (const auto& animation : sheet.animations)
            if (animation.name == state) return animation.frames.size();
        return 0;
    }

    static bool hasPoint(const art::Sheet& sheet, const std::string& name) {
        return std::any_of(sheet.points.begin(), sheet.points.end(),
                           [&](const art::Point& p) { return p.name == name; });
    }

    static inline std::map<std::string, art::Sheet>* sheets_ = new std::map<std::string, art::Sheet>();
};

TEST_F(ShippedArtTest, CharacterAndWeaponHaveTheirStatesAndPoints) {
    const art::Sheet& witch = sheet("witch");
    EXPECT_EQ(framesOf(witch, "Idle"), 2u);
    EXPECT_EQ(framesOf(witch, "Run"), 4u);
    EXPECT_EQ(framesOf(witch, "Jump"), 1u);
    EXPECT_TRUE(hasPoint(witch, "hand"));
    EXPECT_TRUE(hasPoint(sheet("gun"), "muzzle"));
    EXPECT_EQ(sheet("bullet").frames.size(), 1u);
    EXPECT_EQ(framesOf(sheet("spark"), "Hit"), 3u);
    EXPECT_EQ(framesOf(sheet("blast"), "Boom"), 4u);
    EXPECT_EQ(framesOf(sheet("puff"), "Puff"), 3u);
    EXPECT_FALSE(sheet("bomb").frames.empty());
}

// The witch's Animator is driven by the flags "Run" and "Jump"; a jump shows even while she
// still counts as running.
TEST_F(ShippedArtTest, WitchControllerRanksJumpOverRun) {
    const art::Sheet& witch = sheet("witch");
    EXPECT_EQ(witch.defaultState, "Idle");
    ASSERT_EQ(witch.rules.size(), 2u);
    EXPECT_EQ(witch.rules[0].flag, "Jump");
    EXPECT_EQ(witch.rules[0].state, "Jump");
    EXPECT_EQ(witch.rules[1].flag, "Run");
    EXPECT_EQ(witch.rules[1].state, "Run");
}

TEST_F(ShippedArtTest, TilesetIsEightColumnsOfWorldTiles) {
    const art::Sheet& tiles = sheet("tiles");
    EXPECT_EQ(tiles.columns, 8);
    EXPECT_EQ(tiles.frameWidth, art::kPixelsPerUnit);
    EXPECT_EQ(tiles.frameHeight, art::kPixelsPerUnit);
    std::vector<std::string> names;
    for (const auto& frame : tiles.frames)
        names.push_back(frame.name);
    for (const char* name : {"grass", "dirt", "stone", "brick", "ledge"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end());
    }
}

TEST_F(ShippedArtTest, InterfaceHasStickButtonsAndBar) {
    EXPECT_EQ(sheet("stick").frames.size(), 2u);
    std::vector<std::string> buttons;
    for (const auto& frame : sheet("buttons").frames)
        buttons.push_back(frame.name);
    EXPECT_EQ(buttons, (std::vector<std::string>{"jump", "bomb", "restart"}));
    EXPECT_EQ(sheet("bar").frames.front().name, "frame");
}

TEST(ShippedSoundsTest, EveryGameSoundIsThereAndRenders) {
    const auto path = (kToolsDir / "sfxgen" / "sounds.json").string();
    const auto recipes = sfx::readRecipeFile(path);
    for (const char* name : {"shot", "reload", "hurt", "jump", "stomp", "bomb_throw", "blast", "hit",
                             "pickup", "coin", "levelup", "tile_break"}) {
        SCOPED_TRACE(name);
        const auto it =
            std::find_if(recipes.begin(), recipes.end(), [&](const auto& r) { return r.name == name; });
        ASSERT_NE(it, recipes.end());
        const auto samples = sfx::renderSound(*it, sfx::kSampleRate);
        EXPECT_TRUE(std::any_of(samples.begin(), samples.end(), [](std::int16_t s) { return s != 0; }));
        // Effects are short: anything past two seconds is a slip in the recipe.
        EXPECT_LT(samples.size(), static_cast<std::size_t>(2 * sfx::kSampleRate));
    }
}

} // namespace
} // namespace hex
