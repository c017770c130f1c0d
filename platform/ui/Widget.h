#pragma once
// Where a widget sits on its canvas. The parent rect is that of the nearest ancestor with a
// widget, or the canvas itself; `anchor` picks a point of the parent rect (0..1 per axis, [0, 0]
// its bottom-left corner), the object's local position (x, y) is the offset from that point, and
// `pivot` is the point of the widget's own rect (0..1) placed there. Objects between a widget and
// its parent rect that carry no widget add their local positions to the offset. Rotation, scale
// and z are not part of the layout.
//
// Every widget (Image, Text, Slider, Button, TouchStick) is a Widget; a bare Widget groups others.
//
// A widget marked `touchControl` belongs to the on-screen controls a touch screen needs and a
// keyboard, mouse or gamepad does not: while its canvas hides touch controls it is neither drawn
// nor hit, and neither is anything below it.
#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UiRect.h"

namespace hex {

class Canvas;
class GameObject;

class Widget : public Component {
public:
    static const ComponentType& type();

    // Scene fields.
    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 size{100.0f, 100.0f}; // canvas units
    bool touchControl = false;
    // Multiplies the alpha of what this widget itself draws (0..1): the player's touch layout
    // fades controls with it.
    float opacity = 1.0f;

    // The canvas this widget is laid out on, or nullptr when none is above it.
    Canvas* canvas() const;
    // In canvas units. A widget with no canvas above it has no place: std::logic_error.
    UiRect rect() const;
    // In screen pixels, min at the top-left corner (what the drawing and touches use).
    UiRect screenRect() const;
    bool containsScreenPoint(glm::vec2 screenPoint) const;
};

// Whether the object carries a touch control that `canvas` hides now.
bool hiddenTouchControl(const GameObject& object, const Canvas& canvas);

} // namespace hex
