#pragma once
// A polyline (a bullet's trail) drawn through `points`, in the object's local space unless
// `useWorldSpace`; `width` in world units. State only: the window backend draws it.
#include <cstddef>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/serial/Codecs.h"

namespace hex {

class LineRenderer : public Component {
public:
    static const ComponentType& type();

    // Scene fields.
    std::vector<glm::vec3> points;
    float width = 0.1f;
    Color color;
    bool useWorldSpace = false;

    std::size_t positionCount() const { return points.size(); }
    // New points are placed at the origin.
    void setPositionCount(std::size_t count) { points.resize(count, glm::vec3(0.0f)); }
    // An index past the end is a programming error: std::out_of_range naming the object.
    glm::vec3 getPosition(std::size_t index) const;
    void setPosition(std::size_t index, glm::vec3 point);
    void setPositions(std::vector<glm::vec3> newPoints) { points = std::move(newPoints); }

private:
    void checkIndex(std::size_t index) const;
};

} // namespace hex
