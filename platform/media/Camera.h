#pragma once
// The side view onto the level. `size` is half the view's height in world units (an
// orthographic size); the view's width follows from `aspect`, which the window backend keeps
// equal to the window's width / height. The camera looks at its object's world (x, y).
//
// Every frame the camera eases toward `follow`'s position (+ `offset`) with a critically damped
// spring that takes about `smoothTime` seconds to close the gap (0: it sticks to the target),
// on scaled frame time, so it stands still at time scale 0. Then the view is held inside the
// level's bounds: no edge of the view passes boundsMin / boundsMax, and along an axis where the
// level is smaller than the view the view is centred on the level. It starts on its target.
//
// Frame callbacks run in creation order, so a camera that should see this frame's moves of its
// target's own frame callback comes after the target in the scene. (Moves made by physics are
// always seen.)
#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace hex {

class Camera : public Component {
public:
    static const ComponentType& type();

    // Scene fields.
    float size = 5.0f;
    float aspect = 16.0f / 9.0f;
    ObjectRef follow; // unset: the camera stays where it is (still held inside the bounds)
    glm::vec2 offset{0.0f};
    float smoothTime = 0.15f;
    glm::vec2 boundsMin{-1.0e6f};
    glm::vec2 boundsMax{1.0e6f};

    // Half the view's width and height, in world units.
    glm::vec2 halfExtents() const { return {size * aspect, size}; }
    // Where a view centred at `center` may sit.
    glm::vec2 clampToBounds(glm::vec2 center) const;
    // One frame of following, `dt` seconds long: moves the camera's object.
    void step(float dt);
    // Puts the view on its target at once, inside the bounds; the easing restarts from rest.
    void snapToTarget();

    // Screen pixels (y down) of a screen `screenSize` pixels large, to world, and back.
    glm::vec2 screenToWorld(glm::vec2 screenPoint, glm::vec2 screenSize) const;
    glm::vec2 worldToScreen(glm::vec2 worldPoint, glm::vec2 screenSize) const;

    // A size or aspect of 0 or less, or bounds with max below min, is a scene error at load.
    void Awake();
    void Start() { snapToTarget(); }
    void Update();

private:
    glm::vec2 center() const;
    void moveTo(glm::vec2 center);

    glm::vec2 velocity_{0.0f};
};

} // namespace hex
