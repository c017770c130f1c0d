#pragma once
// Keys and touch sticks as the game reads them. A device backend or a scenario script feeds
// events at any time between frames; beginFrame() turns them into this frame's edges, which
// hold for exactly one frame. "Held" follows the events as they arrive.
#include <array>
#include <optional>
#include <string_view>

#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include "platform/core/SceneSystem.h"

namespace hex {

enum class Key { A, D, W, Space };
enum class Stick { Left, Right, Skill };

std::optional<Key> keyFromName(std::string_view name);
std::optional<Stick> stickFromName(std::string_view name);

class Input : public SceneSystem {
public:
    static constexpr int kKeyCount = 4;
    static constexpr int kStickCount = 3;

    // --- fed by a backend or a script ---
    void pressKey(Key key);
    void releaseKey(Key key);
    // Each axis is clamped to [-1, 1]; (0, 0) means the stick is not touched.
    void setStick(Stick stick, glm::vec2 value);

    // --- read by the game ---
    bool getKeyDown(Key key) const { return keys_[index(key)].downThisFrame; }
    bool getKeyUp(Key key) const { return keys_[index(key)].upThisFrame; }
    bool getKey(Key key) const { return keys_[index(key)].held; }
    glm::vec2 stick(Stick stick) const { return sticks_[static_cast<int>(stick)]; }

    void beginFrame(Scene&) override;

private:
    struct KeyState {
        bool held = false;
        bool pendingDown = false, pendingUp = false;
        bool downThisFrame = false, upThisFrame = false;
    };
    static int index(Key key) { return static_cast<int>(key); }
    std::array<KeyState, kKeyCount> keys_{};
    std::array<glm::vec2, kStickCount> sticks_{};
};

} // namespace hex
