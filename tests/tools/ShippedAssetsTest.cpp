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
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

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

// Every sheet the scenes and templates name, with the frames they show by name and the states
// their Animators play. A missing name only shows when the game draws a blank, so it is checked here.
struct ShippedSheet {
    const char* sheet;
    std::vector<std::string> frames;
    std::vector<std::string> states;
};
void PrintTo(const ShippedSheet& s, std::ostream* os) {
    *os << s.sheet;
}

const std::vector<std::string> kEnemyStates = {"Idle", "Run", "Jump", "Attack", "Boom"};

class ShippedSheetTest : public ShippedArtTest, public ::testing::WithParamInterface<ShippedSheet> {};

TEST_P(ShippedSheetTest, HasTheFramesAndStatesTheGameNames) {
    const art::Sheet& s = sheet(GetParam().sheet);
    for (const std::string& name : GetParam().frames) {
        SCOPED_TRACE("frame " + name);
        EXPECT_TRUE(std::any_of(s.frames.begin(), s.frames.end(),
                                [&](const art::Frame& f) { return f.name == name; }));
    }
    for (const std::string& state : GetParam().states) {
        SCOPED_TRACE("state " + state);
        EXPECT_GT(framesOf(s, state), 0u);
    }
}

ShippedSheet enemy(const char* sheet) {
    return {sheet, {"idle0"}, kEnemyStates};
}

INSTANTIATE_TEST_SUITE_P(
    GameSheets, ShippedSheetTest,
    ::testing::Values(enemy("enemy01"), enemy("enemy02"), enemy("enemy03"), enemy("enemy04"),
                      enemy("enemy05"), enemy("enemy06"), enemy("enemy07"), enemy("enemy08"),
                      enemy("enemy09"), enemy("enemy10"), enemy("enemy11"), enemy("enemy12"),
                      ShippedSheet{"enemy_bullet", {"orb", "drop"}, {}},
                      ShippedSheet{"lightning", {"zap0", "zap1", "zap2", "ring"}, {"Zap"}},
                      ShippedSheet{"turret", {"base", "base_dormant", "barrel", "prompt"}, {}},
                      ShippedSheet{"shell", {"shell"}, {}},
                      ShippedSheet{"magic", {"fire", "ice", "spark"}, {}},
                      ShippedSheet{"portal", {"portal0", "portal1", "portal2", "portal3"}, {"Open"}},
                      ShippedSheet{"vine", {"vine"}, {}}, ShippedSheet{"bullet", {"bullet"}, {}},
                      ShippedSheet{"spark", {}, {"Hit"}}, ShippedSheet{"bomb", {}, {"Fuse"}},
                      ShippedSheet{"blast", {}, {"Boom"}}, ShippedSheet{"puff", {}, {"Puff"}},
                      ShippedSheet{"muzzle", {"flash0"}, {"Flash"}},
                      ShippedSheet{"digits", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, {}}),
    [](const ::testing::TestParamInfo<ShippedSheet>& param) { return std::string(param.param.sheet); });

struct EnemySheet {
    const char* sheet;
    bool flyer;
};
void PrintTo(const EnemySheet& s, std::ostream* os) {
    *os << s.sheet;
}

class EnemySheetTest : public ShippedArtTest, public ::testing::WithParamInterface<EnemySheet> {};

// Enemy code only sets the flags; the order decides what shows when several are set at once (a
// bomber swelling while it still flies, a lunge while the run flag lingers).
TEST_P(EnemySheetTest, ControllerRanksBoomOverAttackOverJumpOverRun) {
    const art::Sheet& s = sheet(GetParam().sheet);
    EXPECT_EQ(s.defaultState, "Idle");
    std::vector<std::string> flags;
    for (const auto& rule : s.rules) {
        EXPECT_EQ(rule.flag, rule.state);
        flags.push_back(rule.flag);
    }
    EXPECT_EQ(flags, (std::vector<std::string>{"Boom", "Attack", "Jump", "Run"}));
}

// Templates place the picture from the pivot: walkers stand on their feet, flyers hang at their
// middle.
TEST_P(EnemySheetTest, PivotsAtTheFeetOrTheMiddleOfAFlyer) {
    const art::Sheet& s = sheet(GetParam().sheet);
    EXPECT_EQ(s.pivotX, s.frameWidth / 2);
    EXPECT_EQ(s.pivotY, GetParam().flyer ? s.frameHeight / 2 : s.frameHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EnemySheetTest,
    ::testing::Values(EnemySheet{"enemy01", true}, EnemySheet{"enemy02", false}, EnemySheet{"enemy03", false},
                      EnemySheet{"enemy04", false}, EnemySheet{"enemy05", false}, EnemySheet{"enemy06", true},
                      EnemySheet{"enemy07", false}, EnemySheet{"enemy08", true}, EnemySheet{"enemy09", false},
                      EnemySheet{"enemy10", true}, EnemySheet{"enemy11", false}, EnemySheet{"enemy12", true}),
    [](const ::testing::TestParamInfo<EnemySheet>& param) { return std::string(param.param.sheet); });

struct WindUp {
    const char* sheet;
    const char* state;
};
void PrintTo(const WindUp& w, std::ostream* os) {
    *os << w.sheet << " " << w.state;
}

class WindUpTest : public ShippedArtTest, public ::testing::WithParamInterface<WindUp> {};

// The warnings a player reacts to (the bomber about to blow, the blade-wielder about to blink or
// lunge) must change shape from their first frame to the next, not only colour, or they vanish
// for a player who cannot tell the colours apart.
TEST_P(WindUpTest, ChangesSilhouetteBetweenItsFirstTwoFrames) {
    const art::Sheet& s = sheet(GetParam().sheet);
    const auto animation = std::find_if(s.animations.begin(), s.animations.end(),
                                        [&](const art::Animation& a) { return a.name == GetParam().state; });
    ASSERT_NE(animation, s.animations.end());
    const auto silhouette = [&](int frame) {
        std::vector<bool> mask;
        for (const art::Rgba& pixel : s.frames[static_cast<std::size_t>(frame)].pixels)
            mask.push_back(pixel.a != 0);
        return mask;
    };
    ASSERT_GE(animation->frames.size(), 2u);
    EXPECT_NE(silhouette(animation->frames[0]), silhouette(animation->frames[1]));
}

INSTANTIATE_TEST_SUITE_P(Warnings, WindUpTest,
                         ::testing::Values(WindUp{"enemy10", "Boom"}, WindUp{"enemy11", "Idle"},
                                           WindUp{"enemy11", "Attack"}),
                         [](const ::testing::TestParamInfo<WindUp>& param) {
                             return std::string(param.param.sheet) + "_" + param.param.state;
                         });

TEST(ShippedSoundsTest, EveryGameSoundIsThereAndRenders) {
    const auto path = (kToolsDir / "sfxgen" / "sounds.json").string();
    const auto recipes = sfx::readRecipeFile(path);
    for (const char* name :
         {"shot",   "reload", "hurt",    "jump",       "stomp",      "bomb_throw",  "blast",       "hit",
          "pickup", "coin",   "levelup", "tile_break", "enemy_shot", "turret_shot", "turret_wake", "zap",
          "blink",  "lunge",  "fuse",    "magic",      "land",       "low_ammo",    "empty"}) {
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

// The enemies, the turret and the magic play over the witch's own gun, which must stay the
// loudest of the frequent sounds.
TEST(ShippedSoundsTest, EnemySoundsAreNoLouderThanTheShot) {
    const auto recipes = sfx::readRecipeFile((kToolsDir / "sfxgen" / "sounds.json").string());
    const auto volume = [&](const std::string& name) {
        const auto it =
            std::find_if(recipes.begin(), recipes.end(), [&](const auto& r) { return r.name == name; });
        if (it == recipes.end()) throw std::runtime_error("no sound " + name);
        return it->volume;
    };
    for (const char* name :
         {"enemy_shot", "turret_shot", "turret_wake", "zap", "blink", "lunge", "fuse", "magic"}) {
        SCOPED_TRACE(name);
        EXPECT_LE(volume(name), volume("shot"));
    }
}

} // namespace
} // namespace hex
