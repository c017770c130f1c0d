#pragma once
// Which physical keys and gamepad buttons drive each of the game's keys (A, D, W, Space), as the
// player chose them. Names, not codes, so the platform layer needs no device library and the
// settings file reads plainly: keyboard keys by their key names as the window backend spells
// them ("Space", "K", "Left"), gamepad buttons by the standard controller names ("a", "x",
// "dpleft"). A key or button drives at most one game key: binding it to one takes it from the
// others. The first name of a game key is the one the on-screen prompts show.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Input.h"

namespace hex {

enum class BindingDevice { Keyboard, Gamepad };

// "left", "right", "interact", "jump": how the settings file and the remap screen name them.
const char* actionName(Key key);
std::optional<Key> actionFromName(std::string_view name);

// A binding's name as a player reads it: keyboard names as they are, gamepad buttons as printed
// on a pad ("a" is "A", "leftshoulder" "LB", "dpleft" "D-pad left").
std::string displayName(BindingDevice device, const std::string& name);

struct KeyBindings {
    using Names = std::vector<std::string>;
    std::array<Names, Input::kKeyCount> keyboard;
    std::array<Names, Input::kKeyCount> gamepad;

    // A / Left, D / Right, Space / Up, W / Down; pad a = Space, x and y = W, d-pad = A / D.
    static KeyBindings defaults();

    std::optional<Key> keyFor(BindingDevice device, std::string_view name) const;
    // Where in its key's list the name stands (0 the prompt's name), when bound.
    std::optional<std::size_t> slotOf(BindingDevice device, std::string_view name) const;
    // Makes `name` the first (prompted) binding of `key` and takes it from every other key;
    // the key's other names stay as they were.
    void bind(BindingDevice device, Key key, const std::string& name);
    // The name a prompt shows for `key`: its first binding as displayName() shows it, or "?"
    // when it has none.
    std::string prompt(BindingDevice device, Key key) const;

    const Names& names(BindingDevice device, Key key) const;
    Names& names(BindingDevice device, Key key);
    bool operator==(const KeyBindings&) const = default;
};

} // namespace hex
