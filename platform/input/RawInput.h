#pragma once
// The pointer and the keys as they come, for screens that read the devices directly rather than
// the game's four keys: a remap screen waiting for the key to bind, a layout editor dragging
// controls. The window backend feeds it between frames; beginFrame() turns the feed into this
// frame's edges, which hold for exactly one frame, like Input's.
//
// Pointer positions are screen pixels (y down), as widgets' screen rects are. One pointer: the
// mouse, or the first finger down.
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "platform/core/SceneSystem.h"
#include "platform/input/KeyBindings.h"

namespace hex {

// Moving between a menu's buttons without a pointer: arrows and Enter, a pad's d-pad and A.
enum class MenuMove { Up, Down, Left, Right, Confirm };

class RawInput : public SceneSystem {
public:
    struct Pressed {
        BindingDevice device;
        std::string name; // as KeyBindings spells it
    };

    // --- fed by the window backend ---
    void pointerDown(glm::vec2 at);
    void pointerMove(glm::vec2 at);
    void pointerUp(glm::vec2 at);
    // A key or gamepad button went down. Only the first of a frame counts: a remap takes one.
    void pressed(BindingDevice device, std::string name);
    // A menu move; Confirm is held until confirmReleased() (a held confirmation needs the hold).
    void move(MenuMove move);
    void confirmReleased() { confirmHeld_ = false; }

    // --- read by the screens ---
    glm::vec2 pointer() const { return pointer_; }
    // Where the pointer last went down: a press counts where it began, not where it slid to
    // before the frame.
    glm::vec2 pointerDownAt() const { return downAt_; }
    bool pointerHeld() const { return held_; }
    bool pointerWentDown() const { return wentDown_; }
    bool pointerWentUp() const { return wentUp_; }
    const std::optional<Pressed>& pressedThisFrame() const { return pressed_; }
    // The first menu move of this frame.
    const std::optional<MenuMove>& moveThisFrame() const { return move_; }
    bool confirmHeld() const { return confirmHeld_; }

    void beginFrame(Scene&) override;

private:
    glm::vec2 pointer_{0.0f};
    glm::vec2 downAt_{0.0f};
    bool held_ = false;
    bool pendingDown_ = false, pendingUp_ = false;
    bool wentDown_ = false, wentUp_ = false;
    std::optional<Pressed> pendingPress_, pressed_;
    std::optional<MenuMove> pendingMove_, move_;
    bool confirmHeld_ = false;
};

} // namespace hex
