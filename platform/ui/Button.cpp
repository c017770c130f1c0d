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
    GameObject* target = onClick.object.get();
    if (!target) return;
    // Looked up now, not when the scene was built: components added since count too.
    Component* publisher = publisherOf(*target, onClick.call);
    if (!publisher)
        throw std::logic_error(gameObject().path() + ": Button.onClick: no component of \"" + target->path() +
                               "\" publishes an operation \"" + onClick.call + "\"");
    publisher->componentType().findOperation(onClick.call)->call(*publisher, {});
}

bool Button::hitTest(glm::vec2 screenPoint) const {
    return acceptsPresses() && containsScreenPoint(screenPoint);
}

} // namespace hex
