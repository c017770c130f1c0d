#pragma once
// Keys and touch sticks as the game reads them. A device backend or a scenario script feeds
// events at any time between frames; beginFrame() turns them into this frame's edges, which
// hold for exactly one frame. "Held" follows the events as they arrive.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

    // Everything fed between two frames, as a recording keeps it: replaying it before the same
    // frame gives that frame the same input, whoever fed it (a device, a bot, a script).
    struct Feed {
        // Per key: bit 0 held, bit 1 went down, bit 2 went up (edges waiting for the frame).
        static constexpr std::uint8_t kHeld = 1, kDown = 2, kUp = 4;
        std::array<std::uint8_t, kKeyCount> keys{};
        std::array<glm::vec2, kStickCount> sticks{};
        // The on-screen buttons pressed, in order (Button notes its presses): the button's
        // object by its place in the scene's creation order (paths need not be unique: a pool's
        // copies share theirs) and its path, for messages.
        struct Press {
            std::uint32_t object = 0;
            std::string path;
        };
        std::vector<Press> presses;
    };

    // --- fed by a backend or a script ---
    void pressKey(Key key);
    void releaseKey(Key key);
    // Each axis is clamped to [-1, 1]; (0, 0) means the stick is not touched.
    void setStick(Stick stick, glm::vec2 value);

    // A button press made between frames, noted for recordings (the press itself is the
    // button's business). Forgotten when the next frame begins. Only devices, bots and scripts
    // press buttons, between frames; a press from inside a frame would be noted for the next.
    void notePress(std::uint32_t object, std::string path) { presses_.push_back({object, std::move(path)}); }

    // --- recordings ---
    Feed feed() const;
    // Puts keys and sticks exactly as fed (no clamping, no auto-repeat rule: the feed already
    // went through them). The presses are the caller's to replay on the buttons.
    void restore(const Feed& feed);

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
    std::vector<Feed::Press> presses_;
};

} // namespace hex
