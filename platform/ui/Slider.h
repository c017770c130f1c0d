#pragma once
// A bar showing a value between minValue and maxValue (health, experience, reload). The value
// always lies in [minValue, maxValue]: every write of the value or of either bound clamps it,
// the way the game code expects (a value written above the maximum is lost, not kept for a
// later, larger maximum).
//
// Scene files may give the three fields in any order, templates may override any of them: the
// fields are stored as written and clamped once when the slider wakes, before any game code
// runs. From then on (game code, scenario `set`) every write clamps at once.
#include "platform/core/Handle.h"
#include "platform/ui/Widget.h"

namespace hex {

class Image;

class Slider : public Widget {
public:
    static const ComponentType& type();

    // Scene field: the image whose fill shows the value (normalizedValue); may be unset.
    Ref<Image> fill;

    float value() const { return value_; }
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    void setValue(float value);
    void setMinValue(float minValue);
    void setMaxValue(float maxValue);
    // (value - min) / (max - min); 0 when the range is empty.
    float normalizedValue() const;

    void Awake();

private:
    void clampValue();
    void loadField(float Slider::*member, float value);

    float value_ = 0.0f;
    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool awake_ = false;
};

} // namespace hex
