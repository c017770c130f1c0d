/*
 * Maps device names to the game's keys and back, and rebinds them. Both devices keep one list of
 * names per key, picked by the key's enum value; lookups by name walk kActions to try each key,
 * and prompts read the front of a list. Names are compared exactly, so "left" does not find the
 * key bound to "Left".
 */
#include "platform/input/KeyBindings.h"

#include <algorithm>

namespace hex {
namespace {

// Doubles as the list of keys for the loops in keyFor() and bind(): a key left out here could be
// neither found by a bound name nor cleared of one.
constexpr std::array<std::pair<Key, const char*>, Input::kKeyCount> kActions{
    {{Key::A, "left"}, {Key::D, "right"}, {Key::W, "interact"}, {Key::Space, "jump"}}};

std::size_t index(Key key) {
    return static_cast<std::size_t>(key);
}

} // namespace

const char* actionName(Key key) {
    for (const auto& [k, name] : kActions)
        if (k == key) return name;
    return "?";
}

std::optional<Key> actionFromName(std::string_view name) {
    for (const auto& [k, n] : kActions)
        if (name == n) return k;
    return std::nullopt;
}

// Order within a list matters: the pad's W has "x" first, so its prompt reads "X" although "y"
// works too.
KeyBindings KeyBindings::defaults() {
    KeyBindings b;
    b.keyboard[index(Key::A)] = {"A", "Left"};
    b.keyboard[index(Key::D)] = {"D", "Right"};
    b.keyboard[index(Key::Space)] = {"Space", "Up"};
    b.keyboard[index(Key::W)] = {"W", "Down"};
    b.gamepad[index(Key::A)] = {"dpleft"};
    b.gamepad[index(Key::D)] = {"dpright"};
    b.gamepad[index(Key::Space)] = {"a"};
    b.gamepad[index(Key::W)] = {"x", "y"};
    return b;
}

const KeyBindings::Names& KeyBindings::names(BindingDevice device, Key key) const {
    return (device == BindingDevice::Keyboard ? keyboard : gamepad)[index(key)];
}

KeyBindings::Names& KeyBindings::names(BindingDevice device, Key key) {
    return (device == BindingDevice::Keyboard ? keyboard : gamepad)[index(key)];
}

std::optional<Key> KeyBindings::keyFor(BindingDevice device, std::string_view name) const {
    for (const auto& [key, action] : kActions) {
        const Names& bound = names(device, key);
        if (std::find(bound.begin(), bound.end(), name) != bound.end()) return key;
    }
    return std::nullopt;
}

std::optional<std::size_t> KeyBindings::slotOf(BindingDevice device, std::string_view name) const {
    const std::optional<Key> key = keyFor(device, name);
    if (!key) return std::nullopt;
    const Names& bound = names(device, *key);
    // keyFor() has just found the name in this list, so the search cannot run off the end; "Left"
    // in the defaults gives 1.
    return static_cast<std::size_t>(std::find(bound.begin(), bound.end(), name) - bound.begin());
}

void KeyBindings::bind(BindingDevice device, Key key, const std::string& name) {
    // The name leaves every list of this device first, so it cannot end up on two keys: with the
    // defaults, binding "Left" to Space leaves A with {"A"} and Space with {"Left", "Up"}.
    for (const auto& [k, action] : kActions) {
        Names& bound = names(device, k);
        bound.erase(std::remove(bound.begin(), bound.end(), name), bound.end());
    }
    Names& mine = names(device, key);
    // The name takes the prompted place; the old first binding is dropped so a remap really
    // moves the key (Space bound to K no longer jumps), the aliases after it stay.
    if (mine.empty())
        mine.push_back(name);
    else
        mine.front() = name;
}

std::string displayName(BindingDevice device, const std::string& name) {
    if (device == BindingDevice::Keyboard) return name;
    static constexpr std::pair<const char*, const char*> kPad[] = {
        {"a", "A"},
        {"b", "B"},
        {"x", "X"},
        {"y", "Y"},
        {"back", "Back"},
        {"guide", "Guide"},
        {"start", "Start"},
        {"leftstick", "L3"},
        {"rightstick", "R3"},
        {"leftshoulder", "LB"},
        {"rightshoulder", "RB"},
        {"dpup", "D-pad up"},
        {"dpdown", "D-pad down"},
        {"dpleft", "D-pad left"},
        {"dpright", "D-pad right"},
    };
    for (const auto& [raw, shown] : kPad)
        if (name == raw) return shown;
    return name; // the newer buttons (paddles, touchpad) by their own names
}

std::string KeyBindings::prompt(BindingDevice device, Key key) const {
    const Names& bound = names(device, key);
    // bind() can take a key's only name away, which leaves its list empty.
    return bound.empty() ? "?" : displayName(device, bound.front());
}

} // namespace hex
