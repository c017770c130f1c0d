/*
 * Reads animation sets out of a JSON manifest and hands them out by name. fromManifest() walks the
 * sheets and has ManifestReader check and convert each one: states first, then the controller,
 * whose state names are looked up among them. The first bad value throws a SceneError that names
 * the file and the place in it, so a caller gets either a fully read library or none.
 */
#include "platform/media/AnimationLibrary.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/serial/Codecs.h"
#include "platform/serial/JsonFile.h"
#include "platform/serial/SceneError.h"

namespace hex {
namespace {

using nlohmann::json;

// The checks behind fromManifest(). They take `where`, the dotted path of the value being read,
// such as sheets.hero.animations.run, and extend it on the way down so that an error points at the
// exact spot.
class ManifestReader {
public:
    explicit ManifestReader(std::string file) : file_(std::move(file)) {}

    [[noreturn]] void fail(const std::string& where, const std::string& message) const {
        throw SceneError(file_ + ": " + where + ": " + message);
    }

    const json& member(const json& object, const char* key, const std::string& where) const {
        // Must come before the lookup: operator[] on a const json object has undefined behaviour
        // for a missing key.
        if (!object.contains(key)) fail(where, std::string("needs \"") + key + "\"");
        return object[key];
    }

    const json& objectAt(const json& value, const std::string& where) const {
        if (!value.is_object()) fail(where, "expected an object, got " + describeJsonType(value));
        return value;
    }

    std::string stringAt(const json& value, const std::string& where) const {
        // The type test goes first because get<std::string>() on another type throws the JSON
        // library's own exception, without the file and place.
        if (!value.is_string() || value.get<std::string>().empty())
            fail(where, "expected a name, got " + describeJsonType(value));
        return value.get<std::string>();
    }

    AnimationState state(const std::string& name, const json& value, int frameCount,
                         const std::string& where) const {
        objectAt(value, where);
        AnimationState s;
        s.name = name;
        const json& frames = member(value, "frames", where);
        if (!frames.is_array() || frames.empty())
            fail(where + ".frames", "expected a non-empty list of frame indices");
        for (const json& f : frames) {
            // A frameCount of -1 means the sheet gives no list of frames, and only the lower bound
            // is checked; with 4 frames, 0 to 3 pass.
            if (!f.is_number_integer() || f.get<int>() < 0 || (frameCount >= 0 && f.get<int>() >= frameCount))
                fail(where + ".frames", "frame index " + f.dump() + " is not one of the sheet's frames");
            s.frames.push_back(f.get<int>());
        }
        const json& fps = member(value, "fps", where);
        // The negated comparison refuses NaN too, which a test for fps <= 0 would let through.
        if (!fps.is_number() || !(fps.get<double>() > 0))
            fail(where + ".fps", "expected a number above 0, got " + fps.dump());
        s.fps = fps.get<float>();
        const json& loop = member(value, "loop", where);
        if (!loop.is_boolean())
            fail(where + ".loop", "expected true or false, got " + describeJsonType(loop));
        s.loop = loop.get<bool>();
        return s;
    }

    // Fills in the default state and the rules, kept in list order. The set's states have to be
    // complete by now, since each state named here is looked up in the set.
    void controller(AnimationSet& set, const json& value, const std::string& where) const {
        objectAt(value, where);
        // A misspelt key such as "rule" stops the load here instead of being passed over in
        // silence.
        for (const auto& [key, _] : value.items())
            if (key != "default" && key != "rules")
                fail(where, "unknown key \"" + key + "\" (a controller has \"default\" and \"rules\")");
        const auto known = [&](const std::string& state, const std::string& at) {
            if (!set.find(state)) fail(at, "\"" + state + "\" is not one of the sheet's animation states");
            return state;
        };
        set.defaultState =
            known(stringAt(member(value, "default", where), where + ".default"), where + ".default");
        // Rules are optional: a default state alone makes a valid controller.
        if (!value.contains("rules")) return;
        const json& rules = value["rules"];
        if (!rules.is_array()) fail(where + ".rules", "expected a list of {\"flag\", \"state\"}");
        for (std::size_t i = 0; i < rules.size(); ++i) {
            const std::string at = where + ".rules[" + std::to_string(i) + "]";
            objectAt(rules[i], at);
            for (const auto& [key, _] : rules[i].items())
                if (key != "flag" && key != "state")
                    fail(at, "unknown key \"" + key + "\" (a rule has \"flag\" and \"state\")");
            AnimationRule rule;
            rule.flag = stringAt(member(rules[i], "flag", at), at + ".flag");
            rule.state = known(stringAt(member(rules[i], "state", at), at + ".state"), at + ".state");
            set.rules.push_back(std::move(rule));
        }
    }

private:
    std::string file_;
};

} // namespace

void AnimationLibrary::add(AnimationSet set) {
    // Copied before the set is moved into the map, so the name can still serve as the key and in
    // the error message.
    const std::string name = set.name;
    if (!sets_.emplace(name, std::move(set)).second)
        throw std::logic_error("animation set \"" + name + "\" is added twice");
}

const AnimationSet* AnimationLibrary::find(std::string_view name) const {
    const auto it = sets_.find(name);
    return it == sets_.end() ? nullptr : &it->second;
}

std::unique_ptr<AnimationLibrary> AnimationLibrary::fromManifest(const json& manifest,
                                                                 const std::string& fileName) {
    const ManifestReader read(fileName);
    auto library = std::make_unique<AnimationLibrary>();
    if (!manifest.is_object())
        read.fail("the manifest", "expected an object, got " + describeJsonType(manifest));
    const json& sheets = read.objectAt(read.member(manifest, "sheets", "the manifest"), "sheets");
    for (const auto& [sheetName, sheet] : sheets.items()) {
        const std::string where = "sheets." + sheetName;
        read.objectAt(sheet, where);
        // A sheet without animations gets no set, so find() returns null for its name.
        if (!sheet.contains("animations")) continue;
        const json& animations = read.objectAt(sheet["animations"], where + ".animations");
        if (animations.empty()) continue;
        const int frameCount = sheet.contains("frames") && sheet["frames"].is_array()
                                   ? static_cast<int>(sheet["frames"].size())
                                   : -1;
        AnimationSet set;
        set.name = sheetName;
        // nlohmann::json keeps object keys sorted by default, so the states come in name order,
        // not file order.
        for (const auto& [stateName, state] : animations.items())
            set.states.push_back(
                read.state(stateName, state, frameCount, where + ".animations." + stateName));
        // Has to follow the loop above, which fills the states a controller may name. Without a
        // controller a lone state becomes the default; with several, none is picked here.
        if (sheet.contains("controller"))
            read.controller(set, sheet["controller"], where + ".controller");
        else if (set.states.size() == 1)
            set.defaultState = set.states.front().name;
        library->add(std::move(set));
    }
    return library;
}

std::unique_ptr<AnimationLibrary> AnimationLibrary::loadManifest(const std::filesystem::path& file) {
    // The normalised path is only for messages: "a/./b/../c.json" shows as "a/c.json", while the
    // file is read by the path as given.
    return fromManifest(readJsonFile(file), file.lexically_normal().generic_string());
}

std::unique_ptr<AnimationLibrary> AnimationLibrary::withoutArt() {
    auto library = std::make_unique<AnimationLibrary>();
    library->artMissing_ = true;
    return library;
}

} // namespace hex
