/*
 * Feeds JSON text to readRecipes and checks both what comes back and what it throws. The good path
 * parses one shared text twice: once to see each written value land in its field, once to see what
 * omitted fields turn into. The bad path is a table of faulty texts, run through a single
 * parameterized test that expects a RecipeError whose message starts with the file name and, where
 * one is at fault, the sound and the dotted path of the field. The file name passed in is only a
 * label for those messages, as the JSON itself comes from memory.
 */
#include "RecipeReader.h"

#include "CaseName.h"

#include <gtest/gtest.h>

#include <string>

namespace hex::sfx {
namespace {

// The first layer of "zap" writes out all the optional fields, while its second layer and "blip"
// leave many out, so the two tests below can share this text. "zap" comes before "blip" although
// it sorts after it: the tests index recipes by position, so they also pin that sounds keep the
// order of the text.
const char* const kRecipes = R"({
  "zap": {
    "volume": 0.6, "seed": 9,
    "layers": [
      { "wave": "square", "duty": 0.25, "frequency": 900, "frequencyEnd": 300,
        "envelope": { "attack": 0.01, "decay": 0.02, "sustain": 0.5, "sustainTime": 0.03, "release": 0.04 },
        "vibrato": { "rate": 12, "depth": 0.5 },
        "lowpass": { "cutoff": 4000, "cutoffEnd": 800 },
        "level": 0.7, "delay": 0.05 },
      { "wave": "noise", "frequency": 8000,
        "envelope": { "attack": 0, "decay": 0.02, "sustain": 0, "sustainTime": 0, "release": 0 },
        "lowpass": { "cutoff": 3000 } }
    ]
  },
  "blip": {
    "volume": 0.3,
    "layers": [ { "wave": "sine", "frequency": 440,
                  "envelope": { "attack": 0, "decay": 0, "sustain": 1, "sustainTime": 0.1, "release": 0 } } ]
  }
})";

TEST(RecipeReaderTest, ReadsEveryField) {
    const auto recipes = readRecipes(kRecipes, "sounds.json");
    // Fatal, because the lines below index into the vector and would read past its end if a sound
    // were lost.
    ASSERT_EQ(recipes.size(), 2u);
    const SoundRecipe& zap = recipes[0];
    EXPECT_EQ(zap.name, "zap");
    EXPECT_DOUBLE_EQ(zap.volume, 0.6);
    EXPECT_EQ(zap.seed, 9u);
    ASSERT_EQ(zap.layers.size(), 2u);
    const Voice& square = zap.layers[0];
    EXPECT_EQ(square.wave, Wave::Square);
    EXPECT_DOUBLE_EQ(square.duty, 0.25);
    EXPECT_DOUBLE_EQ(square.frequency, 900);
    EXPECT_DOUBLE_EQ(square.frequencyEnd, 300);
    EXPECT_DOUBLE_EQ(square.envelope.attack, 0.01);
    EXPECT_DOUBLE_EQ(square.envelope.decay, 0.02);
    EXPECT_DOUBLE_EQ(square.envelope.sustain, 0.5);
    EXPECT_DOUBLE_EQ(square.envelope.sustainTime, 0.03);
    EXPECT_DOUBLE_EQ(square.envelope.release, 0.04);
    // vibrato is empty when the recipe has none, so this must stop the test before the arrows
    // below dereference it. lowPass is guarded in the same way.
    ASSERT_TRUE(square.vibrato);
    EXPECT_DOUBLE_EQ(square.vibrato->rate, 12);
    EXPECT_DOUBLE_EQ(square.vibrato->depth, 0.5);
    ASSERT_TRUE(square.lowPass);
    EXPECT_DOUBLE_EQ(square.lowPass->cutoff, 4000);
    EXPECT_DOUBLE_EQ(square.lowPass->cutoffEnd, 800);
    EXPECT_DOUBLE_EQ(square.level, 0.7);
    EXPECT_DOUBLE_EQ(square.delay, 0.05);
}

TEST(RecipeReaderTest, OptionalFieldsTakeTheirDocumentedValues) {
    const auto recipes = readRecipes(kRecipes, "sounds.json");
    const Voice& noise = recipes[0].layers[1];
    // An omitted end value copies its start value instead of falling to zero, so the pitch stays
    // at 8000 for the whole layer. The cutoff below does the same with 3000.
    EXPECT_DOUBLE_EQ(noise.frequencyEnd, 8000);
    EXPECT_DOUBLE_EQ(noise.lowPass->cutoffEnd, 3000);
    EXPECT_FALSE(noise.vibrato);
    EXPECT_DOUBLE_EQ(noise.level, 1);
    EXPECT_DOUBLE_EQ(noise.delay, 0);
    const SoundRecipe& blip = recipes[1];
    // "blip" gives no seed and gets 1, whereas "zap" wrote 9.
    EXPECT_EQ(blip.seed, 1u);
    EXPECT_FALSE(blip.layers[0].lowPass);
}

// One row of the fault table: a label for the test output, the text to parse, and the beginning of
// the expected error. Since message is only a prefix, a row can stop before wording that it does
// not want to pin.
struct BadRecipe {
    const char* what;
    std::string json;
    const char* message;

    // GoogleTest finds this by argument-dependent lookup and prints the label for a failing row,
    // instead of dumping the bytes of the struct.
    friend void PrintTo(const BadRecipe& bad, std::ostream* out) { *out << bad.what; }
};

// A bare key and value without outer braces, so it can be spliced into a layer. Its times add up
// to 0.2, which keeps it clear of the error for an envelope of no length.
const char* const kEnvelope =
    R"("envelope": { "attack": 0, "decay": 0.1, "sustain": 0.5, "sustainTime": 0, "release": 0.1 })";

// One sound "s" with one layer made of `layer` plus a valid envelope.
std::string soundWithLayer(const std::string& layer) {
    // The comma is added here, so layer must hold at least one field and must not end in a comma.
    // For example, "wave": "sine" becomes a layer with that field followed by the envelope.
    return R"({ "s": { "volume": 0.5, "layers": [ { )" + layer + ", " + kEnvelope + " } ] } }";
}

class BadRecipeTest : public ::testing::TestWithParam<BadRecipe> {};

TEST_P(BadRecipeTest, NamesFileSoundAndField) {
    try {
        // The result is dropped because only the exception matters. An exception of another type
        // passes the handler below and fails the test too.
        readRecipes(GetParam().json, "sounds.json");
        FAIL() << "no error for " << GetParam().what;
    } catch (const RecipeError& error) {
        // Cuts the real message to the length of the expected prefix. substr clamps its count, so
        // a message shorter than the prefix compares unequal rather than throwing.
        EXPECT_EQ(std::string(error.what()).substr(0, std::string(GetParam().message).size()),
                  GetParam().message)
            << "full message: " << error.what();
    }
}

// Some rows hold more than one fault, and so pin which is reported first. The rows for a missing
// volume, a negative seed and an unknown sound field also have empty layers, yet expect the
// earlier complaint; "big shot" and the repeated "s" have empty bodies, but the name or the
// repetition wins over the missing volume. Reordering the reader's checks can therefore break rows
// that look unrelated. Rows about the envelope spell out the whole sound, because soundWithLayer
// always adds a valid one.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadRecipeTest,
    ::testing::Values(
        BadRecipe{"malformed json", R"({ "s": { "volume": 0.5, )", "sounds.json: malformed JSON: "},
        BadRecipe{"not an object", "[1, 2]", "sounds.json: must be a JSON object of sound name to recipe"},
        BadRecipe{"no sounds", "{}", "sounds.json: must be a JSON object of sound name to recipe"},
        BadRecipe{"sound not an object", R"({ "s": 3 })",
                  "sounds.json: sound \"s\": must be an object of fields"},
        BadRecipe{"name unfit for a file", R"({ "big shot": {} })",
                  "sounds.json: sound \"big shot\": the name must use"},
        BadRecipe{"sound named twice", R"({ "s": {}, "s": {} })",
                  "sounds.json: sound \"s\" is defined twice"},
        BadRecipe{"field given twice", soundWithLayer(R"("wave": "sine", "frequency": 1, "frequency": 2)"),
                  "sounds.json: sound \"s\": field \"frequency\" is given twice"},
        BadRecipe{"unknown sound field", R"({ "s": { "volume": 0.5, "loudness": 1, "layers": [] } })",
                  "sounds.json: sound \"s\": field \"loudness\": is not a recipe field"},
        BadRecipe{"volume missing", R"({ "s": { "layers": [] } })",
                  "sounds.json: sound \"s\": field \"volume\": is missing"},
        BadRecipe{"volume too loud", R"({ "s": { "volume": 2, "layers": [] } })",
                  "sounds.json: sound \"s\": field \"volume\": must be a number from 0.01 to 1"},
        BadRecipe{"volume a string", R"({ "s": { "volume": "loud", "layers": [] } })",
                  "sounds.json: sound \"s\": field \"volume\": must be a number"},
        BadRecipe{"negative seed", R"({ "s": { "volume": 0.5, "seed": -1, "layers": [] } })",
                  "sounds.json: sound \"s\": field \"seed\": must be a whole number"},
        BadRecipe{"no layers", R"({ "s": { "volume": 0.5, "layers": [] } })",
                  "sounds.json: sound \"s\": field \"layers\": must be a non-empty array"},
        BadRecipe{"layer not an object", R"({ "s": { "volume": 0.5, "layers": [ 4 ] } })",
                  "sounds.json: sound \"s\": field \"layers[0]\": must be an object"},
        BadRecipe{"unknown wave", soundWithLayer(R"("wave": "sqaure", "frequency": 440)"),
                  "sounds.json: sound \"s\": field \"layers[0].wave\": must be one of \"square\""},
        BadRecipe{"frequency missing", soundWithLayer(R"("wave": "sine")"),
                  "sounds.json: sound \"s\": field \"layers[0].frequency\": is missing"},
        BadRecipe{
            "frequency zero", soundWithLayer(R"("wave": "sine", "frequency": 0)"),
            "sounds.json: sound \"s\": field \"layers[0].frequency\": must be a number from 1 to 20000"},
        BadRecipe{"duty on a sine", soundWithLayer(R"("wave": "sine", "frequency": 440, "duty": 0.3)"),
                  "sounds.json: sound \"s\": field \"layers[0].duty\": only a square wave has a duty cycle"},
        BadRecipe{"unknown layer field", soundWithLayer(R"("wave": "sine", "frequency": 440, "pitch": 3)"),
                  "sounds.json: sound \"s\": field \"layers[0].pitch\": is not a recipe field"},
        BadRecipe{"envelope missing",
                  R"({ "s": { "volume": 0.5, "layers": [ { "wave": "sine", "frequency": 440 } ] } })",
                  "sounds.json: sound \"s\": field \"layers[0].envelope\": is missing"},
        BadRecipe{"envelope stage missing",
                  R"({ "s": { "volume": 0.5, "layers": [ { "wave": "sine", "frequency": 440,
                       "envelope": { "attack": 0, "decay": 0.1, "sustain": 0.5, "release": 0.1 } } ] } })",
                  "sounds.json: sound \"s\": field \"layers[0].envelope.sustainTime\": is missing"},
        BadRecipe{
            "sustain above full",
            R"({ "s": { "volume": 0.5, "layers": [ { "wave": "sine", "frequency": 440,
                       "envelope": { "attack": 0, "decay": 0.1, "sustain": 1.5, "sustainTime": 0, "release": 0.1 } } ] } })",
            "sounds.json: sound \"s\": field \"layers[0].envelope.sustain\": must be a number from 0 to 1"},
        BadRecipe{"envelope of no length",
                  R"({ "s": { "volume": 0.5, "layers": [ { "wave": "sine", "frequency": 440,
                       "envelope": { "attack": 0, "decay": 0, "sustain": 1, "sustainTime": 0, "release": 0 } } ] } })",
                  "sounds.json: sound \"s\": field \"layers[0].envelope\": the stages must add up"},
        BadRecipe{"vibrato without depth",
                  soundWithLayer(R"("wave": "sine", "frequency": 440, "vibrato": { "rate": 5 })"),
                  "sounds.json: sound \"s\": field \"layers[0].vibrato.depth\": is missing"},
        BadRecipe{"lowpass not an object",
                  soundWithLayer(R"("wave": "sine", "frequency": 440, "lowpass": 300)"),
                  "sounds.json: sound \"s\": field \"layers[0].lowpass\": must be an object"},
        BadRecipe{"lowpass unknown field",
                  soundWithLayer(R"("wave": "sine", "frequency": 440, "lowpass": { "cutoff": 300, "q": 2 })"),
                  "sounds.json: sound \"s\": field \"layers[0].lowpass.q\": is not a recipe field"}),
    hex::tests::caseName<BadRecipe>);

} // namespace
} // namespace hex::sfx
