/*
 * Turns the text of a recipe file into SoundRecipe values and stops at the first fault with a
 * RecipeError. Parsing comes first, with a callback that catches repeated keys; then each sound's
 * object is walked by nested readers whose path grows with the nesting, so a message can name the
 * exact field. Unknown field names are refused before any value of that object is read. The
 * readers hold references into the parsed JSON tree, so the tree must outlive them, while the
 * recipes they fill own their data.
 */
#include "RecipeReader.h"

#include "ReadFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <set>

namespace hex::sfx {
namespace {

using Json = nlohmann::ordered_json;

struct WaveName {
    std::string_view name;
    Wave wave;
};
// The failure message in FieldReader::wave repeats these spellings, so a new entry has to be added
// there too.
constexpr std::array kWaves{WaveName{"square", Wave::Square}, WaveName{"triangle", Wave::Triangle},
                            WaveName{"saw", Wave::Saw}, WaveName{"sine", Wave::Sine},
                            WaveName{"noise", Wave::Noise}};

// The highest pitch or cutoff a recipe may ask for: well above what 22050 Hz can carry, so it only
// catches slips such as a missing decimal point.
constexpr double kMaxFrequency = 20000;

// Reads the fields of one JSON object of a sound, knowing the path to it for messages.
class FieldReader {
public:
    // The object, file and sound are kept as references and must outlive the reader; the path is
    // owned, because child passes a temporary.
    FieldReader(const Json& object, const std::string& file, const std::string& sound, std::string path)
        : object_(object), file_(file), sound_(sound), path_(std::move(path)) {}

    // Every field of the object must be one of `known`.
    void allowOnly(std::initializer_list<std::string_view> known) const {
        for (const auto& [key, value] : object_.items()) {
            if (std::find(known.begin(), known.end(), key) == known.end()) fail(key, "is not a recipe field");
        }
    }

    // Leaves type and range to optionalNumber, so an absent field and a bad value get different
    // messages.
    double number(std::string_view key, double min, double max) const {
        const auto value = optionalNumber(key, min, max);
        if (!value) fail(key, "is missing");
        return *value;
    }

    std::optional<double> optionalNumber(std::string_view key, double min, double max) const {
        const auto it = object_.find(key);
        if (it == object_.end()) return std::nullopt;
        // The type test comes first because get<double> on a string throws the library's own
        // exception, which would lose the path to the field. Both bounds are allowed values.
        if (!it->is_number() || it->get<double>() < min || it->get<double>() > max)
            fail(key, "must be a number from " + show(min) + " to " + show(max));
        return it->get<double>();
    }

    std::optional<std::uint32_t> optionalSeed(std::string_view key) const {
        const auto it = object_.find(key);
        if (it == object_.end()) return std::nullopt;
        // The parser stores a whole number without a minus sign as unsigned, so -1, 1.5 and even
        // 1.0 fail the first test. Comparing in 64 bits keeps 4294967296 from wrapping to 0 before
        // the check.
        if (!it->is_number_unsigned() || it->get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max())
            fail(key, "must be a whole number from 0 to 4294967295");
        return it->get<std::uint32_t>();
    }

    // Null means the field is absent; a present value of another type, JSON null included, is an
    // error. The pointer leads into the parsed tree, not to a copy.
    const Json* optionalObject(std::string_view key) const {
        const auto it = object_.find(key);
        if (it == object_.end()) return nullptr;
        if (!it->is_object()) fail(key, "must be an object");
        return &*it;
    }

    const Json& object(std::string_view key) const {
        const Json* value = optionalObject(key);
        if (!value) fail(key, "is missing");
        return *value;
    }

    const Json& array(std::string_view key) const {
        const auto it = object_.find(key);
        if (it == object_.end()) fail(key, "is missing");
        if (!it->is_array() || it->empty()) fail(key, "must be a non-empty array");
        return *it;
    }

    Wave wave(std::string_view key) const {
        const auto it = object_.find(key);
        if (it == object_.end()) fail(key, "is missing");
        if (it->is_string()) {
            // A string that matches no entry falls through to the same failure as a value that is
            // not a string.
            for (const WaveName& entry : kWaves)
                if (entry.name == it->get<std::string>()) return entry.wave;
        }
        fail(key, "must be one of \"square\", \"triangle\", \"saw\", \"sine\", \"noise\"");
    }

    FieldReader child(const Json& value, std::string_view key) const {
        return FieldReader(value, file_, sound_, fieldPath(key));
    }

    [[noreturn]] void fail(std::string_view key, const std::string& what) const {
        throw RecipeError(file_ + ": sound \"" + sound_ + "\": field \"" + fieldPath(key) + "\": " + what);
    }

private:
    // Joins with a dot except before an index: "layers" and "[0]" give "layers[0]", and adding
    // "envelope" gives "layers[0].envelope". An empty key stands for the object itself, and must
    // be tested before front() is called on it.
    std::string fieldPath(std::string_view key) const {
        if (key.empty()) return path_;
        if (path_.empty()) return std::string(key);
        if (key.front() == '[') return path_ + std::string(key);
        return path_ + "." + std::string(key);
    }

    // The JSON library prints the shortest form, so 0.01 stays 0.01 where std::to_string would
    // give 0.010000; 20000 comes out as "20000.0" and loses the last two characters.
    static std::string show(double value) {
        std::string text = Json(value).dump();
        if (text.ends_with(".0")) text.resize(text.size() - 2);
        return text;
    }

    const Json& object_;
    const std::string& file_;
    const std::string& sound_;
    std::string path_;
};

Envelope readEnvelope(const FieldReader& fields) {
    fields.allowOnly({"attack", "decay", "sustain", "sustainTime", "release"});
    constexpr double kLongest = 10;
    // The order must match the members of Envelope: all five are doubles, so a swap would still
    // compile. Braced initialisers run left to right, so the first bad stage in this order is the
    // one reported.
    Envelope envelope{fields.number("attack", 0, kLongest), fields.number("decay", 0, kLongest),
                      fields.number("sustain", 0, 1), fields.number("sustainTime", 0, kLongest),
                      fields.number("release", 0, kLongest)};
    // Each stage may be 0 on its own, but with all of them at 0 the voice would get no samples.
    if (!(envelope.length() > 0)) fields.fail("", "the stages must add up to more than 0 seconds");
    return envelope;
}

Voice readVoice(const FieldReader& fields) {
    fields.allowOnly(
        {"wave", "frequency", "frequencyEnd", "duty", "envelope", "vibrato", "lowpass", "level", "delay"});
    Voice voice;
    voice.wave = fields.wave("wave");
    voice.frequency = fields.number("frequency", 1, kMaxFrequency);
    // Without an end pitch both ends are equal and the pitch stays constant. The minimum of 1
    // matters because the glide divides by the start value.
    voice.frequencyEnd = fields.optionalNumber("frequencyEnd", 1, kMaxFrequency).value_or(voice.frequency);
    if (const auto duty = fields.optionalNumber("duty", 0.01, 0.99)) {
        // Other waves never use the duty, so it is refused rather than silently ignored.
        if (voice.wave != Wave::Square) fields.fail("duty", "only a square wave has a duty cycle");
        voice.duty = *duty;
    }
    voice.envelope = readEnvelope(fields.child(fields.object("envelope"), "envelope"));
    if (const Json* vibrato = fields.optionalObject("vibrato")) {
        const FieldReader vibratoFields = fields.child(*vibrato, "vibrato");
        vibratoFields.allowOnly({"rate", "depth"});
        // At the greatest depth, 12 semitones, the pitch swings between half and twice its value.
        voice.vibrato = Vibrato{vibratoFields.number("rate", 0.1, 100), vibratoFields.number("depth", 0, 12)};
    }
    if (const Json* lowpass = fields.optionalObject("lowpass")) {
        const FieldReader lowpassFields = fields.child(*lowpass, "lowpass");
        lowpassFields.allowOnly({"cutoff", "cutoffEnd"});
        const double cutoff = lowpassFields.number("cutoff", 20, kMaxFrequency);
        voice.lowPass =
            LowPass{cutoff, lowpassFields.optionalNumber("cutoffEnd", 20, kMaxFrequency).value_or(cutoff)};
    }
    // Level only weighs a layer against its neighbours, because renderSound scales the finished
    // mix to the volume; that is why it may exceed 1.
    voice.level = fields.optionalNumber("level", 0.01, 10).value_or(1);
    voice.delay = fields.optionalNumber("delay", 0, 10).value_or(0);
    return voice;
}

// Sound names become file names, so they keep to characters every file system takes.
bool isFileSafeName(const std::string& name) {
    // all_of is true for an empty string, hence the separate test. Refusing capitals also keeps
    // "Shot" and "shot" from clashing where file names ignore case.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

SoundRecipe readSound(const std::string& name, const Json& value, const std::string& file) {
    if (!isFileSafeName(name))
        throw RecipeError(file + ": sound \"" + name + "\": the name must use only a-z, 0-9 and _");
    if (!value.is_object()) throw RecipeError(file + ": sound \"" + name + "\": must be an object of fields");
    const FieldReader fields(value, file, name, "");
    fields.allowOnly({"volume", "seed", "layers"});
    SoundRecipe recipe;
    recipe.name = name;
    recipe.volume = fields.number("volume", 0.01, 1);
    recipe.seed = fields.optionalSeed("seed").value_or(1);
    const Json& layers = fields.array("layers");
    // Wraps an array rather than an object, and serves only to build paths such as "layers[2]".
    const FieldReader layerList = fields.child(layers, "layers");
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const std::string index = "[" + std::to_string(i) + "]";
        if (!layers[i].is_object()) layerList.fail(index, "must be an object");
        recipe.layers.push_back(readVoice(layerList.child(layers[i], index)));
    }
    return recipe;
}

} // namespace

std::vector<SoundRecipe> readRecipes(std::string_view json, const std::string& fileName) {
    // The JSON library keeps one of two equal keys without a word, which would drop a sound or a
    // field the designer wrote; catch them while parsing, one key set per open object. The keys of
    // the outermost object are the sound names.
    std::vector<std::set<std::string>> openObjects;
    // The latest name seen at the outermost level, so a repeated field deeper down can name its
    // sound.
    std::string sound;
    // The depth argument is ignored because it counts arrays too, while openObjects counts objects
    // only. Returning true keeps the value.
    const auto rejectDuplicateKeys = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) openObjects.emplace_back();
        if (event == Json::parse_event_t::object_end) openObjects.pop_back();
        if (event != Json::parse_event_t::key) return true;
        const auto key = parsed.get<std::string>();
        // In {"a": {"x": 1, "x": 2}} the second x arrives with two sets open and is already in the
        // inner one, so it is reported as a field of sound "a".
        const bool repeated = !openObjects.back().insert(key).second;
        if (openObjects.size() == 1) {
            if (repeated) throw RecipeError(fileName + ": sound \"" + key + "\" is defined twice");
            sound = key;
        } else if (repeated) {
            throw RecipeError(fileName + ": sound \"" + sound + "\": field \"" + key + "\" is given twice");
        }
        return true;
    };
    Json root;
    // Only the parser's own errors are reworded; a RecipeError thrown by the callback passes
    // through unchanged.
    try {
        root = Json::parse(json, rejectDuplicateKeys);
    } catch (const Json::parse_error& error) {
        throw RecipeError(fileName + ": malformed JSON: " + error.what());
    }
    if (!root.is_object() || root.empty())
        throw RecipeError(fileName +
                          ": must be a JSON object of sound name to recipe, with at least one sound");
    std::vector<SoundRecipe> recipes;
    for (const auto& [name, value] : root.items())
        recipes.push_back(readSound(name, value, fileName));
    return recipes;
}

// An empty file still opens, so it gets past this check and fails in readRecipes as malformed
// JSON.
std::vector<SoundRecipe> readRecipeFile(const std::string& path) {
    const auto json = tools::readWholeFile(path);
    if (!json) throw RecipeError(path + ": cannot open the file");
    return readRecipes(*json, path);
}

} // namespace hex::sfx
