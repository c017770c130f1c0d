#pragma once
// One on-or-off setting on a settings screen (full screen, the battery cap): the operation
// "Toggle" flips it and `label` (may be unset) shows `onText` or `offText`. `setting` names it
// as Settings::switches() does; an unknown name is a scene error at load.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

namespace hex {

class Text;

class SettingToggle : public Behaviour {
public:
    static const ComponentType& type();

    // Scene fields.
    std::string setting;
    Ref<Text> label;
    std::string onText = "On";
    std::string offText = "Off";

    void Toggle();

    void Awake();
    void Update() { show(); }

private:
    void show();
};

} // namespace hex
