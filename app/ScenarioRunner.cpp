/*
 * Plays a JSON scenario in two stages. readScenario turns the file into a Scenario, its steps
 * checked by parseStep and sorted by frame, and loads the scene last; runScenario then starts that
 * scene and alternates frames with the steps due after them, which Runner carries out. Runner
 * reads step bodies without testing their shape again, so a change in what parseStep lets through
 * must be matched there. Objects, components and operations are looked up when a step runs, not
 * before.
 */
#include "app/ScenarioRunner.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <ostream>
#include <set>
#include <system_error>

#include "app/GameSetup.h"
#include "platform/input/Input.h"
#include "platform/serial/Codecs.h"
#include "platform/serial/JsonFile.h"
#include "platform/serial/ObjectFields.h"
#include "platform/serial/ObjectPath.h"
#include "platform/serial/SceneError.h"

namespace hex {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

using Step = ScenarioStep;

// What a field is read or written with during a set or dump step. References are resolved from the
// object that holds the field, and errors are led by where_, which names the step, object and
// field. Template and file fields are refused whatever their value.
class StepContext final : public FieldContext {
public:
    StepContext(GameObject* holder, std::string where) : holder_(holder), where_(std::move(where)) {}
    GameObject& resolve(std::string_view path) override {
        GameObject* found = holder_ ? resolveObjectPath(*holder_, path) : nullptr;
        if (!found) fail("unresolved reference \"" + std::string(path) + "\"");
        return *found;
    }
    TemplateRef loadTemplate(std::string_view) override {
        fail("template fields cannot be set from a scenario");
    }
    std::string filePath(std::string_view) override { fail("file fields cannot be set from a scenario"); }
    bool checkingOnly() const override { return false; }
    [[noreturn]] void fail(const std::string& message) override { throw SceneError(where_ + ": " + message); }

private:
    GameObject* holder_;
    std::string where_;
};

// Marked noreturn because callers rely on it: stringAt reads the value straight after the check,
// and componentNamed ends with it instead of a return.
[[noreturn]] void fail(const std::string& where, const std::string& message) {
    throw SceneError(where + ": " + message);
}

// The result refers into `body` and must not outlive it. A body that is not an object fails here
// too, since contains() is false for it.
const std::string& stringAt(const json& body, const char* key, const std::string& where) {
    if (!body.contains(key) || !body[key].is_string())
        fail(where, std::string("needs \"") + key + "\" as a string");
    return body[key].get_ref<const std::string&>();
}

// Checks one step and brings it into the form Runner::run expects. key and stick steps spread
// their data over two keys, so their body is rebuilt as one object holding both; press keeps a
// bare path string and the others keep their object as written.
Step parseStep(const json& value, const std::string& where) {
    if (!value.is_object()) fail(where, "a step is an object");
    // The type is tested before get, which would throw the library's own error, without a place,
    // for a string. A number written as 5.0 is a float to the library and is refused.
    if (!value.contains("after") || !value["after"].is_number_integer() || value["after"].get<long>() < 0)
        fail(where, "needs \"after\": a frame count of 0 or more");
    static const std::set<std::string> actions{"set", "key", "stick", "press", "call", "dump", "count"};
    Step step;
    step.after = value["after"].get<long>();
    step.where = where;
    // What is left after the three shared keys must be the action. The library iterates an
    // object's keys in alphabetical order, so a step with both "set" and "key" reports "key" and
    // then "set", whatever their order in the file.
    for (const auto& [key, body] : value.items()) {
        if (key == "after" || key == "action" || key == "value") continue;
        if (!actions.count(key)) fail(where, "unknown step \"" + key + "\"");
        if (!step.action.empty())
            fail(where, "one action per step, got \"" + step.action + "\" and \"" + key + "\"");
        step.action = key;
        step.body = body;
    }
    if (step.action.empty()) fail(where, "names no action (set, key, stick, press, call, dump or count)");
    const json& b = step.body;
    if (step.action == "key") {
        if (!b.is_string() || !keyFromName(b.get<std::string>()))
            fail(where, "unknown key " + b.dump() + " (A, D, W or Space)");
        if (!value.contains("action") || !value["action"].is_string() ||
            (value["action"] != "down" && value["action"] != "up"))
            fail(where, "a key step needs \"action\": \"down\" or \"up\"");
        // b refers to step.body itself. The new object is built in full, copying b, before it
        // replaces the old body, so the name is not lost; after this line b is the new object.
        step.body = {{"key", b}, {"action", value["action"]}};
    } else if (step.action == "stick") {
        if (!b.is_string() || !stickFromName(b.get<std::string>()))
            fail(where, "unknown stick " + b.dump() + " (left, right or skill)");
        const json& v = value.contains("value") ? value["value"] : json();
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            fail(where, "a stick step needs \"value\": [x, y]");
        step.body = {{"stick", b}, {"value", v}};
    } else if (step.action == "press") {
        if (!b.is_string()) fail(where, "\"press\" names a button object by its path");
    } else if (step.action == "set") {
        requireKnownKeys(b, {"object", "component", "field", "value"}, where, "key");
        stringAt(b, "object", where);
        if (b.contains("component")) stringAt(b, "component", where);
        stringAt(b, "field", where);
        if (!b.contains("value")) fail(where, "a set needs a \"value\"");
    } else if (step.action == "call") {
        requireKnownKeys(b, {"object", "component", "op", "args"}, where, "key");
        stringAt(b, "object", where);
        stringAt(b, "component", where);
        stringAt(b, "op", where);
        if (b.contains("args") && !b["args"].is_array()) fail(where, "\"args\" is a list");
    } else if (step.action == "dump") {
        requireKnownKeys(b, {"object", "component", "fields"}, where, "key");
        stringAt(b, "object", where);
        if (b.contains("component")) stringAt(b, "component", where);
        if (!b.contains("fields") || !b["fields"].is_array() || b["fields"].empty())
            fail(where, "a dump needs a non-empty \"fields\" list");
        for (const json& f : b["fields"])
            if (!f.is_string()) fail(where, "field names are strings, got " + f.dump());
        // Without a component the names belong to the object itself and can be checked now. A
        // component's fields are left to the run, when the component is found and its type known.
        if (!b.contains("component"))
            for (const json& f : b["fields"])
                if (!isObjectField(f.get<std::string>())) fail(where, "unknown object field " + f.dump());
    } else if (step.action == "count") {
        requireKnownKeys(b, {"tag", "active"}, where, "key");
        stringAt(b, "tag", where);
        if (b.contains("active") && !b["active"].is_boolean()) fail(where, "\"active\" is true or false");
    }
    return step;
}

// Carries out one checked step at a time. It holds references to the scene and the stream, so both
// must outlive it.
class Runner {
public:
    Runner(Scene& scene, std::ostream& out) : scene_(scene), out_(out) {}

    void run(const Step& step) {
        const json& b = step.body;
        if (step.action == "key") {
            const Key key = *keyFromName(b["key"].get<std::string>());
            if (b["action"] == "down")
                input().pressKey(key);
            else
                input().releaseKey(key);
        } else if (step.action == "stick") {
            input().setStick(*stickFromName(b["stick"].get<std::string>()),
                             {b["value"][0].get<float>(), b["value"][1].get<float>()});
        } else if (step.action == "press") {
            GameObject& button = object(b.get<std::string>(), step.where);
            Component* c = componentNamed(button, "Button", step.where);
            callOperation(*c, "Press", {}, step.where);
        } else if (step.action == "set") {
            GameObject& target = object(b["object"].get<std::string>(), step.where);
            // The place named in errors. For the step at index 2 of a.json, component C and field
            // f it is "a.json: steps[2]: path: C.f"; without a component, "a.json: steps[2]:
            // path.f".
            StepContext ctx(&target,
                            step.where + ": " + target.path() +
                                (b.contains("component") ? ": " + b["component"].get<std::string>() : "") +
                                "." + b["field"].get<std::string>());
            if (b.contains("component"))
                setComponentField(*componentNamed(target, b["component"].get<std::string>(), step.where),
                                  b["field"].get<std::string>(), b["value"], ctx);
            else
                setObjectField(target, b["field"].get<std::string>(), b["value"], ctx);
        } else if (step.action == "call") {
            GameObject& target = object(b["object"].get<std::string>(), step.where);
            std::vector<OpArg> args;
            // No "args" means an empty list. Numbers are passed as double, so 3 arrives as 3.0, in
            // the order written.
            for (const json& a : b.value("args", json::array())) {
                if (a.is_number())
                    args.emplace_back(a.get<double>());
                else if (a.is_boolean())
                    args.emplace_back(a.get<bool>());
                else if (a.is_string())
                    args.emplace_back(a.get<std::string>());
                else
                    fail(step.where, "an argument is a number, string or boolean, got " + a.dump());
            }
            callOperation(*componentNamed(target, b["component"].get<std::string>(), step.where),
                          b["op"].get<std::string>(), args, step.where);
        } else if (step.action == "dump") {
            dump(step);
        } else if (step.action == "count") {
            long count = 0;
            const std::string& tag = b["tag"].get_ref<const std::string&>();
            for (GameObject* o : scene_.objects())
                if (o->tag() == tag &&
                    (!b.contains("active") || o->activeInHierarchy() == b["active"].get<bool>()))
                    ++count;
            // An ordered_json keeps keys as inserted, so "tag" is printed before "active"; plain
            // json would sort them.
            nlohmann::ordered_json countBody{{"tag", b["tag"]}};
            if (b.contains("active")) countBody["active"] = b["active"];
            out_ << nlohmann::ordered_json{{"after", step.after}, {"count", countBody}, {"value", count}}
                        .dump()
                 << '\n';
        }
    }

private:
    Input& input() { return *scene_.system<Input>(); }

    GameObject& object(const std::string& path, const std::string& where) {
        GameObject* o = scene_.findPath(path);
        if (!o) fail(where, "unknown object \"" + path + "\"");
        return *o;
    }

    // Compares each component's own type name and then its base types' names, so a base name finds
    // a component of a derived type. With several matches the first in the object's order wins,
    // even if a later one has the exact type.
    static Component* componentNamed(GameObject& object, const std::string& type, const std::string& where) {
        for (const auto& c : object.components())
            for (const ComponentType* t = &c->componentType(); t; t = t->base)
                if (t->name == type) return c.get();
        fail(where, object.path() + " has no component \"" + type + "\"");
    }

    // A std::invalid_argument thrown by the operation becomes a SceneError naming the step, type
    // and operation; other exceptions pass through unchanged.
    static void callOperation(Component& c, const std::string& op, const std::vector<OpArg>& args,
                              const std::string& where) {
        const Operation* operation = c.componentType().findOperation(op);
        if (!operation) fail(where, c.componentType().name + " has no operation \"" + op + "\"");
        try {
            operation->call(c, args);
        } catch (const std::invalid_argument& e) {
            fail(where, c.componentType().name + "." + op + ": " + e.what());
        }
    }

    // Writes one JSON line with the asked fields, in the order asked. A missing object is an error
    // unless "exists" is among the fields; then the line is still written and the other fields are
    // left out, so ["exists", "f"] on a gone object gives {"exists":false}.
    void dump(const Step& step) {
        const json& b = step.body;
        const std::string& path = b["object"].get_ref<const std::string&>();
        GameObject* target = scene_.findPath(path);
        nlohmann::ordered_json values = nlohmann::ordered_json::object();
        const bool asksExists =
            std::any_of(b["fields"].begin(), b["fields"].end(), [](const json& f) { return f == "exists"; });
        if (!target && !asksExists) fail(step.where, "unknown object \"" + path + "\"");
        nlohmann::ordered_json line{
            {"after", step.after}, {"time", floatToJson(scene_.time())}, {"object", path}};
        if (b.contains("component")) {
            line["component"] = b["component"];
            // "exists" excuses a missing object, not a missing component: a found object without
            // the component still fails here.
            Component* c =
                target ? componentNamed(*target, b["component"].get<std::string>(), step.where) : nullptr;
            for (const json& f : b["fields"]) {
                const std::string& name = f.get_ref<const std::string&>();
                if (name == "exists") {
                    values[name] = target != nullptr;
                    continue;
                }
                if (!c) continue;
                StepContext ctx(target,
                                step.where + ": " + path + ": " + c->componentType().name + "." + name);
                values[name] = dumpComponentField(*c, name, ctx);
            }
        } else {
            for (const json& f : b["fields"]) {
                const std::string& name = f.get_ref<const std::string&>();
                if (target || name == "exists") values[name] = dumpObjectField(target, name);
            }
        }
        line["values"] = values;
        out_ << line.dump() << '\n';
    }

    Scene& scene_;
    std::ostream& out_;
};

// A whole number of 0 or more that fits `T`, or a located error.
template <class T> T countAt(const json& value, const std::string& where, const char* what) {
    // The parser stores whole numbers of 0 or more as unsigned, so the upper bound is compared at
    // 64 bits before the value is narrowed to T. For std::uint32_t, 4294967295 passes while
    // 4294967296, which would narrow to 0, fails; so do -1 and 1.0.
    if (!value.is_number_integer() || value.get<std::int64_t>() < 0 ||
        (value.is_number_unsigned() && value.get<std::uint64_t>() > std::numeric_limits<T>::max()))
        fail(where,
             std::string("expected ") + what + " of 0 to " + std::to_string(std::numeric_limits<T>::max()));
    return value.get<T>();
}

} // namespace

void runScenario(const fs::path& file, std::ostream& out) {
    runScenario(file, out, gameTypes());
}

// The checks on keys, timing and steps come first and the scene is loaded last, so a bad step is
// reported without loading the scene. Keys left out keep the defaults of Scenario.
Scenario readScenario(const fs::path& file, const TypeRegistry& types) {
    const json scenario = readJsonFile(file);
    Scenario read;
    const std::string name = file.lexically_normal().generic_string();
    read.file = name;
    if (!scenario.is_object()) fail(name, "a scenario is a JSON object");
    requireKnownKeys(scenario, {"scene", "sceneInline", "seed", "frameTime", "frames", "steps"}, name, "key");
    if (scenario.contains("scene") == scenario.contains("sceneInline"))
        fail(name, "give either \"scene\" or \"sceneInline\"");
    if (scenario.contains("seed"))
        read.seed = countAt<std::uint32_t>(scenario["seed"], name + ": seed", "a whole number");
    if (scenario.contains("frameTime")) {
        const json& frameTime = scenario["frameTime"];
        if (!frameTime.is_number() || !(frameTime.get<double>() > 0) ||
            frameTime.get<double>() > std::numeric_limits<float>::max())
            fail(name + ": frameTime", "expected a number above 0");
        read.frameTime = frameTime.get<float>();
    }
    if (scenario.contains("steps")) {
        if (!scenario["steps"].is_array()) fail(name + ": steps", "expected a list of steps");
        for (std::size_t i = 0; i < scenario["steps"].size(); ++i)
            read.steps.push_back(
                parseStep(scenario["steps"][i], name + ": steps[" + std::to_string(i) + "]"));
    }
    // Without "frames" the run ends with its last step: steps after 0 and 30 give 30 frames, and
    // no steps give 0.
    for (const Step& s : read.steps)
        read.frames = std::max(read.frames, s.after);
    if (scenario.contains("frames")) {
        read.frames = countAt<long>(scenario["frames"], name + ": frames", "a frame count");
        // runScenario stops at read.frames, so a later step would never run; it is refused instead
        // of being dropped.
        for (const Step& s : read.steps)
            if (s.after > read.frames)
                fail(s.where, "acts after frame " + std::to_string(s.after) + ", past the scenario's " +
                                  std::to_string(read.frames) + " frames");
    }
    // Stable, so steps due after the same frame keep their order in the file, and a dump written
    // after a set sees its effect. runScenario walks the list once and needs it sorted. Each
    // step's `where` was set earlier, so messages still give its place in the file.
    std::stable_sort(read.steps.begin(), read.steps.end(),
                     [](const Step& a, const Step& b) { return a.after < b.after; });

    SceneLoader loader(types);
    if (scenario.contains("scene")) {
        if (!scenario["scene"].is_string()) fail(name + ": scene", "expected a path to a scene file");
        // Relative to the scenario file's folder, not the working directory; an absolute path
        // replaces the folder.
        const fs::path sceneFile = file.parent_path() / scenario["scene"].get<std::string>();
        // The non-throwing test: a name the system refuses (too long, say) is a file that cannot be
        // opened, said with its place, not a filesystem error that names neither.
        std::error_code missing;
        if (!fs::exists(sceneFile, missing))
            fail(name + ": scene", "cannot open file \"" + sceneFile.string() + "\"" +
                                       (missing ? ": " + missing.message() : ""));
        read.scene = loader.loadScene(sceneFile);
    } else {
        read.scene =
            loader.loadSceneValue(scenario["sceneInline"], name + ": sceneInline", file.parent_path());
    }
    return read;
}

void runScenario(const fs::path& file, std::ostream& out, const TypeRegistry& types) {
    const Scenario scenario = readScenario(file, types);
    auto scene = startScene(scenario.scene, scenario.seed);
    Runner runner(*scene, out);
    std::size_t next = 0;
    // Frame 0 runs no frame, so steps with "after" 0 act on the freshly started scene, and the
    // bound is inclusive so that steps due after the last frame still act. With 2 frames: steps
    // for 0, a frame, steps for 1, a frame, steps for 2.
    for (long frame = 0; frame <= scenario.frames; ++frame) {
        if (frame > 0) runFrame(*scene, *scenario.scene, scenario.frameTime);
        for (; next < scenario.steps.size() && scenario.steps[next].after == frame; ++next)
            runner.run(scenario.steps[next]);
    }
}

} // namespace hex
