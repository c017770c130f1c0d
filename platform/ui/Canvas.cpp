/*
 * Converts between canvas units and window pixels through one factor, scale(), which is worked out
 * anew on each call, so a change of screenSize or hudScale takes effect at once.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/serial/Describe.h"
#include "platform/serial/SceneError.h"

namespace hex {

const ComponentType& Canvas::type() {
    static const DescribedType d = Describe<Canvas>("Canvas")
                                       .field("referenceSize", &Canvas::referenceSize)
                                       .field("screenSize", &Canvas::screenSize)
                                       .done();
    return d.type;
}

void Canvas::Awake() {
    const auto check = [this](const char* field, glm::vec2 v) {
        // The negated test refuses a NaN side as well.
        if (!(v.x > 0.0f && v.y > 0.0f))
            throw SceneError(gameObject().path() + ": Canvas." + field + ": both sides must be above 0");
    };
    check("referenceSize", referenceSize);
    check("screenSize", screenSize);
}

float Canvas::scale() const {
    // A 1920 x 1080 screen over a 1280 x 720 reference gives 1.5; a 360 x 800 one gives about
    // 0.28, raised to 0.6. hudScale multiplies after the floor, so a value under 1 can go below
    // it.
    return std::max(std::min(screenSize.x / referenceSize.x, screenSize.y / referenceSize.y), kMinScale) *
           hudScale;
}

glm::vec2 Canvas::size() const {
    return screenSize / scale();
}

glm::vec2 Canvas::screenToCanvas(glm::vec2 p) const {
    return glm::vec2(p.x, screenSize.y - p.y) / scale();
}

glm::vec2 Canvas::canvasToScreen(glm::vec2 p) const {
    const glm::vec2 s = p * scale();
    return {s.x, screenSize.y - s.y};
}

UiRect Canvas::toScreen(const UiRect& r) const {
    // Flipping y turns the rect's upper edge, r.max.y, into the smaller screen y, so the corner
    // comes from there.
    const glm::vec2 topLeft = canvasToScreen({r.min.x, r.max.y});
    return {topLeft, topLeft + r.size() * scale()};
}

} // namespace hex
