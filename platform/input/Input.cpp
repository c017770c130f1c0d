/*
 * Keeps each key as a held flag that follows events at once, plus pending edges that wait for
 * beginFrame() to hand them to the game for one frame. Sticks have no edges and keep their last
 * value until set again. A recording has to call feed() before beginFrame(), which empties the
 * pending edges and the noted presses.
 */
#include "platform/input/Input.h"

#include <utility>

namespace hex {

std::optional<Key> keyFromName(std::string_view name) {
    if (name == "A") return Key::A;
    if (name == "D") return Key::D;
    if (name == "W") return Key::W;
    if (name == "Space") return Key::Space;
    return std::nullopt;
}

std::optional<Stick> stickFromName(std::string_view name) {
    if (name == "left") return Stick::Left;
    if (name == "right") return Stick::Right;
    if (name == "skill") return Stick::Skill;
    return std::nullopt;
}

void Input::pressKey(Key key) {
    KeyState& k = keys_[index(key)];
    if (k.held) return; // auto-repeat is not a new press
    k.held = true;
    k.pendingDown = true;
}

void Input::releaseKey(Key key) {
    KeyState& k = keys_[index(key)];
    // A release with no press before it leaves no up edge.
    if (!k.held) return;
    k.held = false;
    k.pendingUp = true;
}

void Input::setStick(Stick stick, glm::vec2 value) {
    sticks_[static_cast<int>(stick)] = glm::clamp(value, glm::vec2(-1.0f), glm::vec2(1.0f));
}

Input::Feed Input::feed() const {
    Feed f;
    for (int i = 0; i < kKeyCount; ++i) {
        const KeyState& k = keys_[static_cast<std::size_t>(i)];
        // A key pressed and released between two frames gives 0 | 2 | 4 = 6: not held, yet both
        // edges are kept.
        f.keys[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(
            (k.held ? Feed::kHeld : 0) | (k.pendingDown ? Feed::kDown : 0) | (k.pendingUp ? Feed::kUp : 0));
    }
    f.sticks = sticks_;
    f.presses = presses_;
    return f;
}

// The this-frame edges stay as they are until beginFrame() runs, so a replay restores before it.
void Input::restore(const Feed& feed) {
    for (int i = 0; i < kKeyCount; ++i) {
        KeyState& k = keys_[static_cast<std::size_t>(i)];
        const std::uint8_t bits = feed.keys[static_cast<std::size_t>(i)];
        k.held = (bits & Feed::kHeld) != 0;
        k.pendingDown = (bits & Feed::kDown) != 0;
        k.pendingUp = (bits & Feed::kUp) != 0;
    }
    sticks_ = feed.sticks;
}

void Input::beginFrame(Scene&) {
    presses_.clear();
    // A press and release between two frames still shows both edges in the next frame.
    for (KeyState& k : keys_) {
        k.downThisFrame = std::exchange(k.pendingDown, false);
        k.upThisFrame = std::exchange(k.pendingUp, false);
    }
}

} // namespace hex
