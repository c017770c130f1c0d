/*
 * Slides an object along x and leaves its y and z alone.
 */
#include "player/UIMove.h"

#include "platform/serial/Describe.h"

namespace hex {

const ComponentType& UIMove::type() {
    static const DescribedType d = Describe<UIMove>("UIMove").field("speed", &UIMove::speed).done();
    return d.type;
}

void UIMove::Update() {
    glm::vec3 position = transform().position();
    // At speed 50, a 0.02 s frame adds 1.
    position.x += speed * deltaTime();
    transform().setPosition(position);
}

} // namespace hex
