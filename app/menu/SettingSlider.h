#pragma once
// One number of the player's settings on a settings screen (a volume, the interface size, the
// screen shake): `bar` shows where it stands in its range, `valueText` (may be unset) it in
// percent, and the operations "Less" and "More" move it by `step` of its range, held to it.
// `setting` names it as Settings::numbers() does ("musicVolume"); an unknown name is a scene
// error at load.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

namespace hex {

class Slider;
class Text;

class SettingSlider : public Behaviour {
public:
    static const ComponentType& type();

    // Scene fields.
    std::string setting;
    float step = 0.1f; // share of the range, above 0
    Ref<Slider> bar;
    Ref<Text> valueText;

    void Less() { move(-step); }
    void More() { move(step); }

    void Awake();
    void Update() { show(); }

private:
    void move(float share);
    void show();
};

} // namespace hex
