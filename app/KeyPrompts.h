#pragma once
// The game's on-screen hints name keys as the scene files wrote them ("拾取 (W)"); with the keys
// remapped they name the key the player bound instead ("拾取 (K)"), or the gamepad button while
// the player plays with a pad ("拾取 (X)"). Every Text of the game scene
// is looked at when new objects appear; a label the game rewrites later is taken as written.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/input/KeyBindings.h"

namespace hex {

class Scene;
class Text;

// `text` with each "(A)", "(D)", "(W)", "(Space)" naming what `device` has bound to that key.
std::string withBoundKeys(const std::string& text, const KeyBindings& keys,
                          BindingDevice device = BindingDevice::Keyboard);

class KeyPrompts {
public:
    // After each frame, and when the bindings change.
    void update(Scene& game, const KeyBindings& keys, BindingDevice device);

private:
    struct Label {
        Ref<Text> text;
        std::string written; // as the scene or the game wrote it
        std::string shown;
    };
    std::vector<Label> labels_;
    std::size_t seenObjects_ = 0;
    std::uint64_t seenReloads_ = 0;
};

} // namespace hex
