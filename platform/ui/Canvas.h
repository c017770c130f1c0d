#pragma once
// The root of a widget tree: maps the canvas's own units, laid out for `referenceSize`, onto the
// window. The whole reference area fits on the screen: one canvas unit is
// min(screen.x / reference.x, screen.y / reference.y) pixels, and on a screen of another shape
// the canvas grows along the longer side, so widgets anchored to corners stay in the corners. It
// never shrinks below kMinScale, though: on a screen far narrower than the reference (a phone
// held upright) the widgets keep a size that reads and takes a thumb, and the canvas is smaller
// than the reference along the narrow side. The player's `hudScale` multiplies the result.
//
// Canvas units: origin bottom-left, y up. Screen points: pixels, origin top-left, y down (as the
// window backend reports touches and clicks).
#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UiRect.h"

namespace hex {

class Canvas : public Component {
public:
    static const ComponentType& type();

    // Scene fields.
    glm::vec2 referenceSize{1280.0f, 720.0f};
    // Pixels of the window; the window backend sets it at start and on every resize.
    glm::vec2 screenSize{1280.0f, 720.0f};
    // Whether widgets marked touchControl show: the window backend clears it while the player
    // uses a keyboard, mouse or gamepad and sets it again on the first touch. Shown unless told.
    bool touchControlsShown = true;
    // The player's interface size (a setting, not scene data): above 0, 1 as laid out.
    float hudScale = 1.0f;

    // The least scale a canvas is drawn at: text laid out 20 units high stays 12 pixels high.
    static constexpr float kMinScale = 0.6f;

    // Screen pixels per canvas unit.
    float scale() const;
    // The canvas in canvas units: at least referenceSize on both axes.
    glm::vec2 size() const;
    UiRect rect() const { return {glm::vec2(0.0f), size()}; }

    glm::vec2 screenToCanvas(glm::vec2 screenPoint) const;
    glm::vec2 canvasToScreen(glm::vec2 canvasPoint) const;
    // A canvas rect as the drawing sees it: min is the top-left corner, in pixels.
    UiRect toScreen(const UiRect& canvasRect) const;

    // Sizes of zero or less would put widgets at infinity: a scene error at load.
    void Awake();
};

} // namespace hex
