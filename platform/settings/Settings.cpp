/*
 * Turns Settings into JSON and back, checking every value on the way in. settingsFromJson starts
 * from a default Settings and sends each key to the number table, the switch table or the reader
 * of its section; a key the file leaves out keeps its default. The first fault throws a SceneError
 * that names the key, so a caller gets either a complete Settings or none. The two tables drive
 * reading, writing and lookup by name, while window, bindings and touch layout have their own code
 * in both directions.
 */
#include "platform/settings/Settings.h"

#include <array>
#include <cmath>

#include "platform/serial/Codecs.h"
#include "platform/serial/JsonFile.h"
#include "platform/serial/SceneError.h"

namespace hex {
namespace {

// A fifth smaller to a fifth larger: smaller is unreadable on a phone; larger, the HUD's health
// figures run into the run timer in the middle of a 16:9 screen.
constexpr float kMinHudScale = 0.8f, kMaxHudScale = 1.2f;
// Far beyond any desktop, so only a damaged file trips it.
constexpr int kMaxWindowCoordinate = 1 << 16;
// No real key has a longer name; a longer one is a damaged file.
constexpr std::size_t kMaxNameLength = 40;
// Both limits are checked before the entries are read, so an oversized list is refused as a whole.
constexpr std::size_t kMaxNamesPerKey = 4;
constexpr std::size_t kMaxControls = 64;

// A row here is enough to have a number saved, loaded, range-checked and found by name. The array
// size must match the rows, since a spare element would have no setting behind it.
constexpr std::array<Settings::Number, 5> kNumbers{{
    {"musicVolume", &Settings::musicVolume, 0.0f, 1.0f},
    {"effectsVolume", &Settings::effectsVolume, 0.0f, 1.0f},
    {"hudScale", &Settings::hudScale, kMinHudScale, kMaxHudScale},
    {"shakeScale", &Settings::shakeScale, 0.0f, 1.0f},
    {"flashScale", &Settings::flashScale, 0.0f, 1.0f},
}};
constexpr std::array<Settings::Switch, 2> kSwitches{{
    {"fullscreen", &Settings::fullscreen},
    {"batteryCap", &Settings::batteryCap},
}};
// Has to hold every Key once: the list decides which bindings are written and which are checked
// for names used twice.
constexpr std::array<Key, Input::kKeyCount> kKeys{Key::A, Key::D, Key::Space, Key::W};

// Never returns, so the readers below can use a value right after its check without an else
// branch.
[[noreturn]] void refuse(const std::string& where, const std::string& key, const std::string& why) {
    throw SceneError(where + ": " + key + ": " + why);
}

// The range is tested on the double, before narrowing: 1.00000001 is refused for a maximum of 1,
// though as a float it would round to exactly 1. Whole numbers such as 1 are accepted too.
float number(const nlohmann::json& v, const std::string& where, const std::string& key, float min,
             float max) {
    if (!v.is_number()) refuse(where, key, "expected a number, got " + describeJsonType(v));
    const double d = v.get<double>();
    if (!(d >= min && d <= max)) // NaN too
        refuse(where, key,
               "expected a number from " + floatToJson(min).dump() + " to " + floatToJson(max).dump() +
                   ", got " + v.dump());
    return static_cast<float>(d);
}

bool flag(const nlohmann::json& v, const std::string& where, const std::string& key) {
    if (!v.is_boolean()) refuse(where, key, "expected true or false, got " + describeJsonType(v));
    return v.get<bool>();
}

// Hands back its own argument, so the check can wrap an expression; the reference lives only as
// long as the JSON passed in.
const nlohmann::json& object(const nlohmann::json& v, const std::string& where, const std::string& key) {
    if (!v.is_object()) refuse(where, key, "expected an object, got " + describeJsonType(v));
    return v;
}

// A number written with a decimal point, such as 100.0, is refused, because the JSON parser stores
// it as a float. Positions pass a negative minimum, since a monitor left of or above the main one
// has negative coordinates; sizes pass 1.
int coordinate(const nlohmann::json& v, const std::string& where, const std::string& key, int min) {
    if (!v.is_number_integer()) refuse(where, key, "expected a whole number, got " + v.dump());
    const auto i = v.get<std::int64_t>();
    if (i < min || i > kMaxWindowCoordinate)
        refuse(where, key,
               "expected a whole number from " + std::to_string(min) + " to " +
                   std::to_string(kMaxWindowCoordinate) + ", got " + v.dump());
    return static_cast<int>(i);
}

WindowPlace windowFrom(const nlohmann::json& v, const std::string& where) {
    object(v, where, "window");
    requireKnownKeys(v, {"x", "y", "width", "height"}, where + ": window", "key");
    WindowPlace w;
    // All four keys are required, unlike in the other sections, as part of a rectangle is of no
    // use. This must come before the reads below: operator[] on a const JSON object is undefined
    // for a missing key.
    for (const char* k : {"x", "y", "width", "height"})
        if (!v.contains(k)) refuse(where, std::string("window.") + k, "missing");
    w.x = coordinate(v["x"], where, "window.x", -kMaxWindowCoordinate);
    w.y = coordinate(v["y"], where, "window.y", -kMaxWindowCoordinate);
    w.width = coordinate(v["width"], where, "window.width", 1);
    w.height = coordinate(v["height"], where, "window.height", 1);
    return w;
}

// Changes `keys` in place, so an action the file does not mention keeps the names it had. Those
// kept names count in the final check for doubles: giving one of them to another action is refused
// unless the file also rewrites the list it came from. `device` is only the text for messages;
// `which` selects the bindings.
void bindingsFrom(const nlohmann::json& v, const std::string& where, const char* device, KeyBindings& keys,
                  BindingDevice which) {
    object(v, where, device);
    // Doubles are looked for after this loop, not inside it, because two actions that swap names
    // share one for a moment while only the first has been read.
    for (const auto& [action, names] : v.items()) {
        const std::string key = std::string(device) + "." + action;
        const std::optional<Key> k = actionFromName(action);
        if (!k) refuse(where, key, "unknown action (known: left, right, jump, interact)");
        if (!names.is_array()) refuse(where, key, "expected a list of names, got " + describeJsonType(names));
        if (names.size() > kMaxNamesPerKey)
            refuse(where, key, "at most " + std::to_string(kMaxNamesPerKey) + " names");
        KeyBindings::Names& bound = keys.names(which, *k);
        // The file's list replaces the old names instead of adding to them, so an empty list
        // leaves the action unbound.
        bound.clear();
        for (const auto& n : names) {
            // The type test has to come first, as get<std::string>() throws the JSON library's own
            // exception for any other type. The length is in bytes.
            if (!n.is_string() || n.get<std::string>().empty() ||
                n.get<std::string>().size() > kMaxNameLength)
                refuse(where, key, "expected key names, got " + n.dump());
            bound.push_back(n.get<std::string>());
        }
    }
    // A name bound to two keys would press both: the file was not written by the game.
    for (Key a : kKeys)
        for (const std::string& name : keys.names(which, a))
            if (keys.keyFor(which, name) != a)
                refuse(where, std::string(device), "\"" + name + "\" is bound to two actions");
}

ControlLayout controlFrom(const nlohmann::json& v, const std::string& where, const std::string& key) {
    object(v, where, key);
    requireKnownKeys(v, {"offset", "scale", "opacity"}, where + ": " + key, "key");
    ControlLayout c;
    if (v.contains("offset")) {
        const auto& o = v["offset"];
        // The size is settled here because o[0] and o[1] below must exist.
        if (!o.is_array() || o.size() != 2)
            refuse(where, key + ".offset", "expected [x, y], got " + o.dump());
        c.offset = {
            number(o[0], where, key + ".offset", -ControlLayout::kMaxOffset, ControlLayout::kMaxOffset),
            number(o[1], where, key + ".offset", -ControlLayout::kMaxOffset, ControlLayout::kMaxOffset)};
    }
    if (v.contains("scale"))
        c.scale =
            number(v["scale"], where, key + ".scale", ControlLayout::kMinScale, ControlLayout::kMaxScale);
    if (v.contains("opacity"))
        c.opacity = number(v["opacity"], where, key + ".opacity", ControlLayout::kMinOpacity, 1.0f);
    return c;
}

TouchLayout touchFrom(const nlohmann::json& v, const std::string& where) {
    object(v, where, "touch");
    requireKnownKeys(v, {"leftHanded", "controls"}, where + ": touch", "key");
    TouchLayout t;
    if (v.contains("leftHanded")) t.leftHanded = flag(v["leftHanded"], where, "touch.leftHanded");
    if (v.contains("controls")) {
        const auto& controls = object(v["controls"], where, "touch.controls");
        if (controls.size() > kMaxControls)
            refuse(where, "touch.controls", "at most " + std::to_string(kMaxControls) + " controls");
        // Control names are not compared with any list, so an entry for an unknown control is kept
        // and written out again on saving.
        for (const auto& [name, c] : controls.items())
            t.controls[name] = controlFrom(c, where, "touch.controls." + name);
    }
    return t;
}

nlohmann::json bindingsToJson(const KeyBindings& keys, BindingDevice device) {
    nlohmann::json out = nlohmann::json::object();
    // An action without names is written as an empty list, not left out: on reading, a missing
    // action would get its default names back.
    for (Key k : kKeys)
        out[actionName(k)] = keys.names(device, k);
    return out;
}

} // namespace

// A control without an entry gets the default layout, and asking for it does not add one.
ControlLayout TouchLayout::of(const std::string& control) const {
    const auto found = controls.find(control);
    return found == controls.end() ? ControlLayout{} : found->second;
}

std::span<const Settings::Number> Settings::numbers() {
    return kNumbers;
}

std::span<const Settings::Switch> Settings::switches() {
    return kSwitches;
}

// The result points into a table that lasts for the whole program. Null means the name is no
// number setting; settingsFromJson then tries the switches and the sections.
const Settings::Number* Settings::findNumber(std::string_view name) {
    for (const Number& n : kNumbers)
        if (name == n.name) return &n;
    return nullptr;
}

const Settings::Switch* Settings::findSwitch(std::string_view name) {
    for (const Switch& s : kSwitches)
        if (name == s.name) return &s;
    return nullptr;
}

nlohmann::json settingsToJson(const Settings& s) {
    nlohmann::json out = nlohmann::json::object();
    for (const Settings::Number& n : kNumbers)
        out[n.name] = floatToJson(s.*n.member);
    for (const Settings::Switch& b : kSwitches)
        out[b.name] = s.*b.member;
    // An unset window is left out, since windowFrom accepts only a complete rectangle.
    if (s.window)
        out["window"] = {
            {"x", s.window->x}, {"y", s.window->y}, {"width", s.window->width}, {"height", s.window->height}};
    out["keyboard"] = bindingsToJson(s.keys, BindingDevice::Keyboard);
    out["gamepad"] = bindingsToJson(s.keys, BindingDevice::Gamepad);
    // Starts as an empty object because a default JSON value is null, which touchFrom would refuse
    // when no control has been changed.
    nlohmann::json controls = nlohmann::json::object();
    // In these braces a list whose items are all pairs led by a string becomes an object, while
    // the two plain numbers of the offset become an array, the form controlFrom expects.
    for (const auto& [name, c] : s.touch.controls)
        controls[name] = {{"offset", {floatToJson(c.offset.x), floatToJson(c.offset.y)}},
                          {"scale", floatToJson(c.scale)},
                          {"opacity", floatToJson(c.opacity)}};
    out["touch"] = {{"leftHanded", s.touch.leftHanded}, {"controls", controls}};
    return out;
}

Settings settingsFromJson(const nlohmann::json& json, const std::string& where) {
    if (!json.is_object())
        throw SceneError(where + ": expected a settings object, got " + describeJsonType(json));
    Settings s;
    for (const auto& [key, value] : json.items()) {
        // The tables are asked before the sections, so a row named "window" or "touch" would hide
        // the section of that name.
        if (const Settings::Number* n = Settings::findNumber(key))
            s.*n->member = number(value, where, key, n->min, n->max);
        else if (const Settings::Switch* b = Settings::findSwitch(key))
            s.*b->member = flag(value, where, key);
        else if (key == "window")
            s.window = windowFrom(value, where);
        else if (key == "keyboard")
            bindingsFrom(value, where, "keyboard", s.keys, BindingDevice::Keyboard);
        else if (key == "gamepad")
            bindingsFrom(value, where, "gamepad", s.keys, BindingDevice::Gamepad);
        else if (key == "touch")
            s.touch = touchFrom(value, where);
        else
            refuse(where, key, "unknown setting");
    }
    return s;
}

} // namespace hex
