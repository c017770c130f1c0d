/*
 * Ties one number setting, found by name, to a bar and an optional text. A change goes through
 * move(), which writes the setting in the shell and then calls show() to read it back, so the bar
 * follows the stored value. The range comes from the setting's own entry, and the step is a share
 * of that range.
 */
#include "app/menu/SettingSlider.h"

#include <algorithm>
#include <cmath>

#include "app/menu/ShellAccess.h"
#include "foundation/Required.h"
#include "platform/serial/Describe.h"
#include "platform/serial/FieldEntries.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace hex {

const ComponentType& SettingSlider::type() {
    static const DescribedType d =
        Describe<SettingSlider>("SettingSlider")
            .fieldsOf(
                FieldTable{{checkedField<SettingSlider>(
                                "setting", &SettingSlider::setting,
                                [](const std::string& s) { return Settings::findNumber(s) != nullptr; },
                                "expected a number setting (musicVolume, effectsVolume, hudScale, "
                                "shakeScale, flashScale)"),
                            checkedField<SettingSlider>(
                                "step", &SettingSlider::step, [](float s) { return s > 0.0f && s <= 1.0f; },
                                "expected a share of the range above 0, at most 1")}})
            .field("bar", &SettingSlider::bar)
            .field("valueText", &SettingSlider::valueText)
            .op("Less", &SettingSlider::Less)
            .op("More", &SettingSlider::More)
            .done();
    return d.type;
}

// The lookups in move() and show() dereference the result unchecked, so an unknown name has to
// stop here.
void SettingSlider::Awake() {
    if (!Settings::findNumber(setting))
        throw std::logic_error(gameObject().path() + ": SettingSlider.setting: no number setting \"" +
                               setting + "\"");
    required(bar, *this, "bar");
    shellOf(*this);
}

// The sign of the share gives the direction and its size the step; it must not be zero, as it
// divides below.
void SettingSlider::move(float share) {
    const Settings::Number& n = *Settings::findNumber(setting);
    float& value = shellOf(*this).editSettings().*n.member;
    // In whole steps of the range, so ten presses down and ten up come back to the same value.
    const float range = n.max - n.min;
    // The value is snapped to the nearest whole step before moving. On a range of 0 to 1 with a
    // step of 0.1, 0.53 counts as step 5, so up gives 0.6 and down gives 0.4.
    const float steps = std::round((value - n.min) / (range * std::abs(share)));
    const float next = n.min + (steps + (share > 0.0f ? 1.0f : -1.0f)) * range * std::abs(share);
    // Where the step does not divide the range evenly, the last move is cut at the end: a step of
    // 0.3 takes 0.9 to 1.2, stored as 1.
    value = std::clamp(next, n.min, n.max);
    show();
}

void SettingSlider::show() {
    const Settings::Number& n = *Settings::findNumber(setting);
    const float value = shellOf(*this).settings().*n.member;
    Slider& slider = required(bar, *this, "bar");
    slider.setMinValue(n.min);
    slider.setMaxValue(n.max);
    slider.setValue(value);
    // Rounded, not truncated, so a float a hair under 0.29 still reads 29%.
    if (Text* text = valueText.get()) text->text = std::to_string(std::lround(value * 100.0f)) + "%";
}

} // namespace hex
