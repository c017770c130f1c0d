/*
 * Describes the image to scene files and keeps its fill amount in range. fillAmount is registered
 * through its getter and setter rather than as a plain member, so a value written through the
 * field is clamped like one set from code.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/serial/Describe.h"
#include "platform/serial/FieldEntries.h"

namespace hex {

const ComponentType& Image::type() {
    static const DescribedType d = Describe<Image>("Image", &Widget::type())
                                       .fieldsOf(*Widget::type().fields)
                                       .field("sprite", &Image::sprite)
                                       .field("color", &Image::color)
                                       .field("fillDirection", &Image::fillDirection)
                                       .fieldsOf(FieldTable{{propertyField<Image, float>(
                                           "fillAmount", [](const Image& i) { return i.fillAmount(); },
                                           [](Image& i, float v) { i.setFillAmount(v); })}})
                                       .done();
    return d.type;
}

void Image::setFillAmount(float amount) {
    // 1.3 becomes 1 and -0.2 becomes 0; a NaN passes through because it compares false with both
    // bounds.
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

} // namespace hex
