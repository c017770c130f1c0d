#pragma once
// An axis-aligned rectangle of the widget layer, in canvas units (y up) or screen pixels (y down),
// as the function that returns it says.
#include <glm/vec2.hpp>

namespace hex {

struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    // Edges at min belong to the rect, edges at max to its neighbour: two buttons that share an
    // edge never both take a touch on it.
    bool contains(glm::vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
};

} // namespace hex
