#include "platform/ui/Button.h"

#include <stdexcept>

#include "platform/serial/Describe.h"

namespace hex {

const ComponentType& Button::type() {
    static const DescribedType d = Describe<Button>("Button", &Widget::type())
                                       .fieldsOf(*Widget::type().fields)
                                       .field("onClick", &Button::onClick)
                                       .field("interactable", &Button::interactable)
                                       .op("Press", &Button::Press)
                                       .done();
    return d.type;
}

void Button::Press() {
    if (!acceptsPresses()) return;
    callBinding(onClick, *this, "onClick");
}

bool Button::hitTest(glm::vec2 screenPoint) const {
    return acceptsPresses() && containsScreenPoint(screenPoint);
}

} // namespace hex
