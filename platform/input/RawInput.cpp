/*
 * Gathers pointer, key and menu events in pending slots, which beginFrame() moves into the values
 * screens read for one frame, emptying the slots. Pointer position and held states change at once.
 */
#include "platform/input/RawInput.h"

#include <utility>

namespace hex {

void RawInput::pointerDown(glm::vec2 at) {
    pointer_ = at;
    if (held_) return;
    downAt_ = at;
    held_ = true;
    pendingDown_ = true;
}

void RawInput::pointerMove(glm::vec2 at) {
    pointer_ = at;
}

void RawInput::pointerUp(glm::vec2 at) {
    pointer_ = at;
    if (!held_) return;
    held_ = false;
    pendingUp_ = true;
}

void RawInput::pressed(BindingDevice device, std::string name) {
    if (!pendingPress_) pendingPress_ = Pressed{device, std::move(name)};
}

void RawInput::move(MenuMove m) {
    // The hold counts even when an earlier move already took this frame's slot.
    if (m == MenuMove::Confirm) confirmHeld_ = true;
    if (!pendingMove_) pendingMove_ = m;
}

void RawInput::beginFrame(Scene&) {
    wentDown_ = std::exchange(pendingDown_, false);
    wentUp_ = std::exchange(pendingUp_, false);
    pressed_ = std::exchange(pendingPress_, std::nullopt);
    move_ = std::exchange(pendingMove_, std::nullopt);
}

} // namespace hex
