#pragma once
// Which control a touch or click lands on. The window backend calls this for every finger that
// goes down and every mouse click, then presses the button or hands the finger to the stick.
#include <glm/vec2.hpp>

namespace hex {

class Button;
class Canvas;
class TouchStick;

// At most one of the two is set.
struct WidgetHit {
    Button* button = nullptr;
    TouchStick* stick = nullptr;
    explicit operator bool() const { return button || stick; }
};

// The topmost interactable button or active touch stick of `canvas` whose rect holds the screen
// point (pixels, y down). Widgets draw in hierarchy order, parents before children and earlier
// siblings first, so the last match in that order is on top. Other widgets (images, texts) let
// touches through, and so do touch controls the canvas hides. An inactive canvas hits nothing.
WidgetHit hitTest(const Canvas& canvas, glm::vec2 screenPoint);

} // namespace hex
