/*
 * Describes the button to scene files and carries out a press. Press is published as an operation,
 * so it can be called by name as well as from code. Both hitTest and Press ask acceptsPresses, so
 * a button disabled between the two still ignores the press.
 */
#include "platform/ui/Button.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Scene.h"
#include "platform/input/Input.h"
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
    // A press is input like a key: a recording of the run must see it.
    if (Input* input = scene().system<Input>()) {
        // The index is the object's place in the scene's list. It is taken before the binding
        // runs, because the called operation could change that list.
        const auto& objects = scene().objects();
        const auto at = std::find(objects.begin(), objects.end(), &gameObject()) - objects.begin();
        input->notePress(static_cast<std::uint32_t>(at), gameObject().path());
    }
    callBinding(onClick, *this, "onClick");
}

bool Button::hitTest(glm::vec2 screenPoint) const {
    return acceptsPresses() && containsScreenPoint(screenPoint);
}

} // namespace hex
