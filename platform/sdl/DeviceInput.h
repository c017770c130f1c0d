#pragma once
// Turns the player's devices into the game's controls: the scene's Input (keys A, D, W, Space
// and the three sticks) and the canvas widgets (touch sticks and buttons).
//
//   keyboard  as the player's KeyBindings say; by default A / Left = A, D / Right = D,
//             Space / Up = Space (jump), W / Down = W (interact); a key held through two of its
//             bindings stays down until both are up
//   touch     every finger goes to the widget under it when it comes down (hit testing through
//             platform/ui): a button is pressed, a touch stick follows that finger until it lifts
//   mouse     a click on a button presses it; a press on a touch stick drags it like a finger;
//             elsewhere, holding the left button aims and fires the right stick toward the
//             cursor, the right button the skill stick (direction from the character's screen
//             position, length 1, kept up to date every frame while held)
//   gamepad   left stick = left stick, right stick = right stick, buttons as the KeyBindings say
//             (by default A = Space (jump), X / Y = W (interact), d-pad left / right = A / D),
//             right shoulder = the skill throw (the skill
//             stick pressed toward the right stick's direction, or the last aim, or ahead, while
//             the shoulder is held), Start = pause; controllers may come and go at any time
//
// Touch controls (widgets marked touchControl) show only while touch is in use: they start
// hidden, the first finger shows them (before it is hit tested, so it may land on one), and the
// first keyboard key, mouse click or motion, or gamepad button or stick past its dead zone hides
// them again, letting go of the sticks fingers held. While hidden a click anywhere aims.
//
// Devices write a stick only when their value changes, and (0, 0) once when let go, so a device
// at rest never overrides another one. Screen points are pixels of the drawing (high-DPI
// aware), y down. Main thread only; the scene must have an Input system.
#include <array>
#include <cstdint>
#include <map>

#include <SDL.h>
#include <glm/vec2.hpp>

#include "platform/core/Handle.h"
#include "platform/input/Input.h"
#include "platform/input/KeyBindings.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/WorldView.h"

namespace hex {
class Button;
class Scene;
class TouchStick;
} // namespace hex

namespace hex::sdl {

// How window coordinates become drawing pixels: mouse events come in window points, finger
// events in 0..1 of the window; the drawing is `pixels` large.
struct PointerSpace {
    glm::vec2 windowPoints{1.0f};
    glm::vec2 pixels{1.0f};
    glm::vec2 fromMouse(int x, int y) const { return glm::vec2(x, y) * (pixels / windowPoints); }
    glm::vec2 fromFinger(float x, float y) const { return glm::vec2(x, y) * pixels; }
};

// A radial dead zone: inside `deadZone` (0..1) the value is (0, 0); beyond it the length is
// rescaled to run from 0 at its edge to 1 at the rim, and held to the unit circle.
glm::vec2 applyDeadZone(glm::vec2 raw, float deadZone);

enum class DeviceRequest { None, TogglePause };

class DeviceInput {
public:
    static constexpr float kGamepadDeadZone = 0.25f;

    // Feeds one event to the scene's Input and widgets. Events of other kinds are ignored.
    DeviceRequest handle(const SDL_Event& event, Scene& scene, const PointerSpace& space);
    // Once a frame before Scene::frame: a held mouse aim follows the character across the
    // screen (`view` is the one the last frame was drawn with).
    void update(Scene& scene, const WorldView& view);
    // The player's keys and buttons. A change lets go of everything held first.
    void setBindings(Scene& scene, const KeyBindings& bindings);
    const KeyBindings& bindings() const { return bindings_; }

    // Lets go of everything the devices hold (pause, lost focus): keys go up, sticks return to
    // (0, 0), fingers leave their sticks.
    void releaseAll(Scene& scene);

    // Marks every canvas of the scene for whether its touch controls show; the window backend
    // calls it before drawing, as a reload brings canvases that know nothing of the devices.
    void showTouchControls(Scene& scene) const;
    bool touchInUse() const { return touchInUse_; }
    // Whose names the on-screen prompts should show: the keyboard's, or the gamepad's once it is
    // the last of the two the player pressed or pushed.
    BindingDevice promptDevice() const { return promptDevice_; }

    // Controllers plugged in (or heard from) and not unplugged since.
    std::size_t controllerCount() const { return pads_.size(); }

private:
    struct Pad {
        ControllerPtr controller; // null for events of a controller opened elsewhere (tests)
        glm::vec2 rawLeft{0.0f}, rawRight{0.0f};
    };
    enum class Aim { None, Right, Skill };

    // A key is down while any of its physical sources (a bit each) is.
    void setKeySource(Input& input, Key key, std::uint32_t source, bool down);
    // Switches the touch controls on the first input of a device of the other kind.
    void useTouch(Scene& scene, bool touch);
    void pointerDown(Scene& scene, glm::vec2 point, std::int64_t pointer, Aim aim);
    void pointerMove(glm::vec2 point, std::int64_t pointer);
    void pointerUp(Scene& scene, std::int64_t pointer);
    void padAxis(Scene& scene, SDL_JoystickID pad, SDL_GameControllerAxis axis, float value);
    void padButton(Scene& scene, SDL_JoystickID pad, SDL_GameControllerButton button, bool down);
    void padSticks(Input& input);
    glm::vec2 skillDirection() const;
    void aimAt(Scene& scene);

    KeyBindings bindings_ = KeyBindings::defaults();
    std::array<std::uint32_t, Input::kKeyCount> keySources_{};
    std::array<glm::vec2, Input::kStickCount> padWritten_{}; // what the gamepads last wrote
    std::map<std::int64_t, Ref<TouchStick>> grabs_;          // finger or mouse → the stick it holds
    std::map<SDL_JoystickID, Pad> pads_;
    Aim aim_ = Aim::None;
    glm::vec2 cursor_{0.0f};
    WorldView view_; // the last frame's, for aiming from the character
    glm::vec2 lastAim_{1.0f, 0.0f};
    bool skillHeld_ = false;
    bool touchInUse_ = false;
    BindingDevice promptDevice_ = BindingDevice::Keyboard;
};

} // namespace hex::sdl
