/*
 * Describes the line's fields to the scene format and gives access to single points, where reads
 * and writes pass the same index check before touching the vector.
 */
#include "platform/media/LineRenderer.h"

#include <stdexcept>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/serial/Describe.h"

namespace hex {

const ComponentType& LineRenderer::type() {
    static const DescribedType d = Describe<LineRenderer>("LineRenderer")
                                       .field("points", &LineRenderer::points)
                                       .field("width", &LineRenderer::width)
                                       .field("color", &LineRenderer::color)
                                       .field("useWorldSpace", &LineRenderer::useWorldSpace)
                                       .done();
    return d.type;
}

glm::vec3 LineRenderer::getPosition(std::size_t index) const {
    checkIndex(index);
    return points[index];
}

void LineRenderer::setPosition(std::size_t index, glm::vec3 point) {
    checkIndex(index);
    points[index] = point;
}

void LineRenderer::checkIndex(std::size_t index) const {
    // The last valid index is size - 1: with 3 points, 2 passes and 3 throws, and an empty line
    // refuses every index. A negative int converts to a huge std::size_t, so it is caught here as
    // well.
    if (index >= points.size())
        throw std::out_of_range(gameObject().path() + ": LineRenderer point " + std::to_string(index) +
                                " of " + std::to_string(points.size()));
}

} // namespace hex
