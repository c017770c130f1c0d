#pragma once
// One row of the remap screen: the game key `action` ("left", "right", "jump", "interact") on
// `device` ("keyboard" or "gamepad"). `label` shows the keys bound to it now ("Space / Up"), or
// `waitingText` while the row waits for a key; the operation "Listen" starts waiting (the window
// loop then hands the next key or button of that device to the screens instead of the game, and
// Esc cancels). The key that comes is bound to the action and taken from any other.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/input/KeyBindings.h"
#include "platform/serial/Codecs.h"

namespace hex {

class Text;

template <> struct EnumNames<BindingDevice> {
    static constexpr std::pair<BindingDevice, const char*> names[] = {{BindingDevice::Keyboard, "keyboard"},
                                                                      {BindingDevice::Gamepad, "gamepad"}};
};

class KeyRemapRow : public Behaviour {
public:
    static const ComponentType& type();

    // Scene fields.
    std::string action;
    BindingDevice device = BindingDevice::Keyboard;
    Ref<Text> label;
    std::string waitingText = "...";

    void Listen();

    void Awake();
    void Update();

private:
    Key key() const { return *actionFromName(action); }
    bool waiting() const;
};

} // namespace hex
