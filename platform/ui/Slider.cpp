/*
 * Keeps a value between two bounds and shows it as the fill of an image. The setters clamp at
 * once, while writes through the described fields go by loadField, which holds back until Awake
 * has run. Both paths end in clampValue, which also passes the new fraction to the image.
 */
#include "platform/ui/Slider.h"

#include "platform/serial/Describe.h"
#include "platform/ui/Image.h"
#include "platform/serial/FieldEntries.h"

namespace hex {

const ComponentType& Slider::type() {
    static const DescribedType d =
        Describe<Slider>("Slider", &Widget::type())
            .fieldsOf(*Widget::type().fields)
            .field("fill", &Slider::fill)
            .fieldsOf(FieldTable{{
                propertyField<Slider, float>(
                    "value", [](const Slider& s) { return s.value(); },
                    [](Slider& s, float v) { s.loadField(&Slider::value_, v); }),
                propertyField<Slider, float>(
                    "minValue", [](const Slider& s) { return s.minValue(); },
                    [](Slider& s, float v) { s.loadField(&Slider::minValue_, v); }),
                propertyField<Slider, float>(
                    "maxValue", [](const Slider& s) { return s.maxValue(); },
                    [](Slider& s, float v) { s.loadField(&Slider::maxValue_, v); }),
            }})
            .done();
    return d.type;
}

void Slider::loadField(float Slider::*member, float v) {
    this->*member = v;
    // Clamping before Awake would lose data: a value of 80 read ahead of a maxValue of 100 would
    // be cut to the default maximum of 1.
    if (awake_) clampValue();
}

void Slider::Awake() {
    awake_ = true;
    clampValue();
}

void Slider::setValue(float v) {
    value_ = v;
    clampValue();
}

void Slider::setMinValue(float v) {
    minValue_ = v;
    clampValue();
}

void Slider::setMaxValue(float v) {
    maxValue_ = v;
    clampValue();
}

float Slider::normalizedValue() const {
    const float range = maxValue_ - minValue_;
    // With bounds 20 and 120, a value of 45 gives 0.25. The test keeps equal bounds from dividing
    // by zero and crossed ones from giving a fraction of a negative range.
    return range > 0.0f ? (value_ - minValue_) / range : 0.0f;
}

void Slider::clampValue() {
    // Not std::clamp: a maximum set below the minimum is allowed for a moment (the two bounds are
    // written one after the other) and must not be undefined behaviour. The lower bound wins.
    if (value_ > maxValue_) value_ = maxValue_;
    // This test must come second for the minimum to win: with minimum 10 and maximum 5, a value of
    // 7 goes to 5 and then to 10.
    if (value_ < minValue_) value_ = minValue_;
    // Done even if the value stayed the same, since moving a bound alone changes the fraction.
    if (Image* image = fill.get()) image->setFillAmount(normalizedValue());
}

} // namespace hex
