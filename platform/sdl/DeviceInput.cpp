/*
 * Translates SDL events into the key and stick state of the scene's Input. handle() sends keyboard
 * keys and pad buttons through the bindings to setKeySource(), offers pointers to the widgets
 * before letting the mouse aim, and keeps raw pad axes from which padSticks() works out the
 * sticks. Pads, mouse aim and the skill stick share lastAim_, the latest direction aimed in.
 * update() supplies the view that aiming measures in and renews a held aim. releaseAll() lets go
 * of whatever is held, as a change of bindings requires.
 */
#include "platform/sdl/DeviceInput.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/sdl/WorldView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HitTest.h"
#include "platform/ui/TouchStick.h"

namespace hex::sdl {
namespace {

constexpr std::int64_t kMousePointer = -1; // fingers have ids of their own, never negative

// The physical sources of a logical key, one bit each: a bit per place in the key's keyboard
// bindings, and the gamepad's above them.
constexpr std::uint32_t kPadSources = 16;

// Places past the 16th share bit 15, so that a shift stays inside its device's half. Slot 2 is bit
// 2 for the keyboard and bit 18 for a gamepad.
std::uint32_t sourceBit(BindingDevice device, std::size_t slot) {
    return 1u << ((device == BindingDevice::Gamepad ? kPadSources : 0) + std::min<std::size_t>(slot, 15));
}

float length(glm::vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

glm::vec2 unit(glm::vec2 v) {
    const float l = length(v);
    return l > 0.0f ? v / l : glm::vec2(0.0f);
}

// Sint16 reaches one further below zero than above, so each side has its own divisor and the
// extremes land on exactly -1 and 1.
float axisValue(Sint16 raw) {
    return raw < 0 ? static_cast<float>(raw) / 32768.0f : static_cast<float>(raw) / 32767.0f;
}

// Topmost widget under the point over every active canvas; later canvases draw on top.
WidgetHit widgetAt(const Scene& scene, glm::vec2 point) {
    const auto& objects = scene.objects();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        if (!(*it)->activeInHierarchy()) continue;
        if (const Canvas* canvas = (*it)->GetComponent<Canvas>())
            if (WidgetHit hit = hitTest(*canvas, point)) return hit;
    }
    return {};
}

Input& inputOf(Scene& scene) {
    Input* input = scene.system<Input>();
    if (!input) throw std::logic_error("the device input needs the scene's Input system");
    return *input;
}

} // namespace

// Rescales the push beyond the dead zone so that the result starts from 0 at its rim instead of
// jumping. With a dead zone of 0.2, (0.6, 0) gives (0.6 - 0.2) / 0.8 = 0.5 along x. A corner push
// such as (1, 1) is held to length 1 with its direction kept. deadZone must be below 1, or the
// divisor reaches 0.
glm::vec2 applyDeadZone(glm::vec2 raw, float deadZone) {
    const float l = length(raw);
    if (l <= deadZone) return glm::vec2(0.0f);
    const float held = l > 1.0f ? 1.0f : l;
    return raw / l * ((held - deadZone) / (1.0f - deadZone));
}

// Input hears just the first press and the last release among a key's sources. With source bits 1
// and 4, held may go 0, 1, 5, 4, 0: pressKey on the first step, releaseKey on the last.
void DeviceInput::setKeySource(Input& input, Key key, std::uint32_t source, bool down) {
    std::uint32_t& held = keySources_[static_cast<std::size_t>(key)];
    const bool was = held != 0;
    held = down ? (held | source) : (held & ~source);
    if (!was && held) input.pressKey(key);
    if (was && !held) input.releaseKey(key);
}

DeviceRequest DeviceInput::handle(const SDL_Event& e, Scene& scene, const PointerSpace& space) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (e.key.repeat) break;
        if (e.type == SDL_KEYDOWN) {
            useTouch(scene, false);
            promptDevice_ = BindingDevice::Keyboard;
        }
        // Scancodes, not key symbols: the keys sit where a QWERTY player expects them on any
        // layout, and are named as on a QWERTY keyboard.
        if (const char* name = SDL_GetScancodeName(e.key.keysym.scancode); name && *name)
            if (const auto key = bindings_.keyFor(BindingDevice::Keyboard, name))
                setKeySource(
                    inputOf(scene), *key,
                    sourceBit(BindingDevice::Keyboard, *bindings_.slotOf(BindingDevice::Keyboard, name)),
                    e.type == SDL_KEYDOWN);
        break;
    case SDL_FINGERDOWN:
        useTouch(scene, true);
        pointerDown(scene, space.fromFinger(e.tfinger.x, e.tfinger.y), e.tfinger.fingerId, Aim::None);
        break;
    case SDL_FINGERMOTION:
        pointerMove(space.fromFinger(e.tfinger.x, e.tfinger.y), e.tfinger.fingerId);
        break;
    case SDL_FINGERUP:
        pointerUp(scene, e.tfinger.fingerId);
        break;
    case SDL_MOUSEBUTTONDOWN:
        // Touches arrive as fingers; SDL's mouse copies of them would press everything twice.
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        useTouch(scene, false);
        if (e.button.button == SDL_BUTTON_LEFT || e.button.button == SDL_BUTTON_RIGHT)
            pointerDown(scene, space.fromMouse(e.button.x, e.button.y), kMousePointer,
                        e.button.button == SDL_BUTTON_LEFT ? Aim::Right : Aim::Skill);
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        useTouch(scene, false);
        cursor_ = space.fromMouse(e.motion.x, e.motion.y);
        pointerMove(cursor_, kMousePointer);
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        if (e.button.button == SDL_BUTTON_LEFT || e.button.button == SDL_BUTTON_RIGHT)
            pointerUp(scene, kMousePointer);
        break;
    case SDL_CONTROLLERDEVICEADDED: {
        ControllerPtr controller(SDL_GameControllerOpen(e.cdevice.which));
        if (!controller) break; // unplugged again before we got to it
        // In the added event, which is a device index, while later events carry the joystick's
        // instance id; pads_ is keyed by the latter.
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller.get()));
        pads_[id].controller = std::move(controller);
        break;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        Input& input = inputOf(scene);
        // An unplugged pad sends no more releases, so its buttons are let go here. padButton()
        // creates a missing pad entry, so the erase must follow the loop, and padSticks() the
        // erase, to drop the pad from the sums.
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
            padButton(scene, e.cdevice.which, static_cast<SDL_GameControllerButton>(b), false);
        pads_.erase(e.cdevice.which);
        padSticks(input);
        break;
    }
    case SDL_CONTROLLERAXISMOTION:
        // A pad at rest drifts inside its dead zone; only a push means the player took it up.
        if (std::abs(axisValue(e.caxis.value)) > kGamepadDeadZone) {
            useTouch(scene, false);
            promptDevice_ = BindingDevice::Gamepad;
        }
        padAxis(scene, e.caxis.which, static_cast<SDL_GameControllerAxis>(e.caxis.axis),
                axisValue(e.caxis.value));
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START)
            return e.type == SDL_CONTROLLERBUTTONDOWN ? DeviceRequest::TogglePause : DeviceRequest::None;
        padButton(scene, e.cbutton.which, static_cast<SDL_GameControllerButton>(e.cbutton.button),
                  e.type == SDL_CONTROLLERBUTTONDOWN);
        if (e.type == SDL_CONTROLLERBUTTONDOWN) {
            useTouch(scene, false);
            promptDevice_ = BindingDevice::Gamepad;
        }
        break;
    default:
        break;
    }
    return DeviceRequest::None;
}

void DeviceInput::useTouch(Scene& scene, bool touch) {
    if (touch == touchInUse_) return;
    touchInUse_ = touch;
    // Leaving touch lets go of the sticks that fingers hold, because their controls stop being
    // shown; a stick dragged by the mouse stays grabbed.
    if (!touch)
        for (auto grab = grabs_.begin(); grab != grabs_.end();) {
            if (grab->first == kMousePointer) {
                ++grab;
                continue;
            }
            if (TouchStick* stick = grab->second.get()) stick->release();
            grab = grabs_.erase(grab);
        }
    showTouchControls(scene);
}

void DeviceInput::showTouchControls(Scene& scene) const {
    for (GameObject* o : scene.objects())
        if (Canvas* canvas = o->GetComponent<Canvas>()) canvas->touchControlsShown = touchInUse_;
}

void DeviceInput::pointerDown(Scene& scene, glm::vec2 point, std::int64_t pointer, Aim aim) {
    showTouchControls(scene); // canvases a reload brought since know nothing yet
    if (pointer == kMousePointer) cursor_ = point;
    // Widgets come first, so a click that lands on one does not aim. An aim under way keeps its
    // stick even if the other mouse button goes down.
    const WidgetHit hit = widgetAt(scene, point);
    if (hit.button) {
        hit.button->Press();
    } else if (hit.stick) {
        grabs_[pointer] = Ref<TouchStick>(hit.stick);
        hit.stick->touch(point);
    } else if (aim != Aim::None && aim_ == Aim::None) {
        aim_ = aim;
        aimAt(scene);
    }
}

void DeviceInput::pointerMove(glm::vec2 point, std::int64_t pointer) {
    const auto grab = grabs_.find(pointer);
    if (grab == grabs_.end()) return;
    if (TouchStick* stick = grab->second.get())
        stick->drag(point);
    else
        grabs_.erase(grab); // its scene object is gone (a restart)
}

void DeviceInput::pointerUp(Scene& scene, std::int64_t pointer) {
    if (const auto grab = grabs_.find(pointer); grab != grabs_.end()) {
        if (TouchStick* stick = grab->second.get()) stick->release();
        grabs_.erase(grab);
    }
    if (pointer == kMousePointer && aim_ != Aim::None) {
        // Aiming writes the stick without noting it in padWritten_, so with the pads at rest
        // padSticks() would see no change and leave it deflected; it is centred here.
        inputOf(scene).setStick(aim_ == Aim::Right ? Stick::Right : Stick::Skill, glm::vec2(0.0f));
        aim_ = Aim::None;
    }
}

// Aims from the player's place on screen, or from the screen's centre without a player. With the
// player at (400, 300) and the cursor at (500, 200), the offset (100, -100) becomes about (0.71,
// 0.71), up and right.
void DeviceInput::aimAt(Scene& scene) {
    glm::vec2 from = view_.screenSize * 0.5f;
    if (const GameObject* player = scene.find("Player"))
        from = view_.toScreen(glm::vec2(player->transform().position()));
    const glm::vec2 offset = cursor_ - from;
    // Screen y runs down, the world's up.
    const glm::vec2 direction = unit({offset.x, -offset.y});
    // A cursor exactly on the starting point gives no direction, so the stick keeps its last one.
    if (direction == glm::vec2(0.0f)) return;
    lastAim_ = direction;
    inputOf(scene).setStick(aim_ == Aim::Right ? Stick::Right : Stick::Skill, direction);
}

void DeviceInput::update(Scene& scene, const WorldView& view) {
    view_ = view;
    // The player or the view may have moved under a resting cursor, so a held aim is worked out
    // afresh.
    if (aim_ != Aim::None) aimAt(scene);
}

void DeviceInput::padAxis(Scene& scene, SDL_JoystickID id, SDL_GameControllerAxis axis, float value) {
    // An event brings one axis, but the dead zone works on the stick's whole length, so both raw
    // values are kept per pad.
    Pad& pad = pads_[id];
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        pad.rawLeft.x = value;
        break;
    case SDL_CONTROLLER_AXIS_LEFTY:
        pad.rawLeft.y = -value;
        break; // the pad's y runs down
    case SDL_CONTROLLER_AXIS_RIGHTX:
        pad.rawRight.x = value;
        break;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        pad.rawRight.y = -value;
        break;
    default:
        return;
    }
    padSticks(inputOf(scene));
}

void DeviceInput::padButton(Scene& scene, SDL_JoystickID id, SDL_GameControllerButton button, bool down) {
    Input& input = inputOf(scene);
    pads_[id]; // a pad first heard of through a button still counts as plugged in
    if (button == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER) {
        // The right shoulder switches the skill stick on and off and bypasses the bindings.
        skillHeld_ = down;
        padSticks(input);
        return;
    }
    const char* name = SDL_GameControllerGetStringForButton(button);
    if (!name) return;
    if (const auto key = bindings_.keyFor(BindingDevice::Gamepad, name))
        setKeySource(input, *key,
                     sourceBit(BindingDevice::Gamepad, *bindings_.slotOf(BindingDevice::Gamepad, name)),
                     down);
}

void DeviceInput::setBindings(Scene& scene, const KeyBindings& bindings) {
    if (bindings == bindings_) return;
    // A key held through its old binding would never see its release.
    releaseAll(scene);
    bindings_ = bindings;
}

// The first pad found with its right stick past the dead zone decides; with all at rest the last
// aim serves, whether a pad or the mouse set it.
glm::vec2 DeviceInput::skillDirection() const {
    for (const auto& [id, pad] : pads_) {
        const glm::vec2 right = applyDeadZone(pad.rawRight, kGamepadDeadZone);
        if (right != glm::vec2(0.0f)) return unit(right);
    }
    return lastAim_;
}

void DeviceInput::padSticks(Input& input) {
    // Several pads at once add up (two people on one character is their business).
    glm::vec2 left(0.0f), right(0.0f);
    for (const auto& [id, pad] : pads_) {
        left += applyDeadZone(pad.rawLeft, kGamepadDeadZone);
        right += applyDeadZone(pad.rawRight, kGamepadDeadZone);
    }
    if (right != glm::vec2(0.0f)) lastAim_ = unit(right);
    // The order must follow Stick's values, as the index is cast to one below.
    const std::array<glm::vec2, Input::kStickCount> wanted{left, right,
                                                           skillHeld_ ? skillDirection() : glm::vec2(0.0f)};
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        // What counts is a change from the pads' own last write, so a pad at rest does not
        // overwrite a stick held by touch or mouse.
        if (wanted[i] == padWritten_[i]) continue;
        padWritten_[i] = wanted[i];
        input.setStick(static_cast<Stick>(i), wanted[i]);
    }
}

void DeviceInput::releaseAll(Scene& scene) {
    Input& input = inputOf(scene);
    // Passing all the held bits as the source clears them at once, so each held key gets one
    // release.
    for (std::size_t k = 0; k < keySources_.size(); ++k)
        if (keySources_[k]) setKeySource(input, static_cast<Key>(k), keySources_[k], false);
    // pointerUp() erases the grab it is given, which is what ends this loop.
    while (!grabs_.empty())
        pointerUp(scene, grabs_.begin()->first);
    // A mouse aim has no grab, so the loop above may not have ended it.
    pointerUp(scene, kMousePointer);
    // The pads stay listed but their raw values go to zero, or padSticks() would deflect the
    // sticks again from where they stood.
    for (auto& [id, pad] : pads_)
        pad.rawLeft = pad.rawRight = glm::vec2(0.0f);
    skillHeld_ = false;
    padSticks(input);
}

} // namespace hex::sdl
