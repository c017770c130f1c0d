#pragma once
// The side view onto the level. `size` is half the view's height in world units (an
// orthographic size); the view's width follows from `aspect`, which the window backend keeps
// equal to the window's width / height (and `visibleSize` to the height it really shows). The camera looks at
// its object's world (x, y).
//
// Every frame the camera eases toward `follow`'s position (+ `offset`) with a critically damped
// spring that takes about `smoothTime` seconds to close the gap (0: it sticks to the target),
// on scaled frame time, so it stands still at time scale 0. Then the view is held inside the
// level's bounds: no edge of the view passes boundsMin / boundsMax, and along an axis where the
// level is smaller than the view the view is centred on the level. It starts on its target.
//
// Two adjustments shape where the camera aims. A vertical dead zone: the aim's height stays put
// while the target moves up or down within `deadZone` world units of it, and is dragged along by
// the band's edge beyond that, so a jump does not carry the view up with it. A look-ahead: the
// aim lies `lookAhead` world units ahead of the target in the way it looks: the way
// `facingAxis` (a direction in `facing`'s own xy plane: [1, 0] its right axis, [0, 1] its up
// axis) points in the world, for an object turned toward the aim (a barrel drawn pointing up, a
// sprite); an axis pointing straight up or down keeps the last way. With no `facing`, the way
// the target last moved sideways. Both 0 by default: the camera sits on its target.
//
// Shake(strength, seconds) jolts the view for a blast or a hit: it wobbles up to
// strength * `shakeScale` world units about where it would be, dying away over `seconds`; the
// stronger of two shakes at once wins. `shakeScale` is the player's setting (0 turns shaking
// off). The wobble never moves what the camera follows toward, and stays inside the bounds.
//
// Thumbs. With `thumbs` set to the canvas that carries the touch controls, while it shows them,
// the strips of the screen the controls cover at the left and right edges (as wide as the
// widest control reaching in from that side) are not counted as view: the bounds hold the rest,
// so at a level's edge the level starts beside the stick instead of under it, and a witch
// standing near the edge is drawn clear of the thumbs. The strips follow the controls' own
// rectangles, and vanish while the canvas hides the controls (a keyboard or a pad in use).
//
// `flashScale` (0 to 1) is the player's setting for flashing effects: hit flashes scale their
// strength by it (FlashScale), 0 turns them off.
//
// Frame callbacks run in creation order, so a camera that should see this frame's moves of its
// target's own frame callback comes after the target in the scene. (Moves made by physics are
// always seen.)
#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace hex {

class Canvas;
class GameObject;
class Scene;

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
    float deadZone = 0.0f;  // world units the target may rise or fall before the view follows
    float lookAhead = 0.0f; // world units
    ObjectRef facing;       // unset: look ahead the way the target moves
    glm::vec2 facingAxis{1.0f, 0.0f};
    float shakeScale = 1.0f;
    // How strongly hit flashes show, 0 (none) to 1: the player's setting for eyes
    // that flashes hurt. Whatever draws a flash scales its strength by it.
    float flashScale = 1.0f;
    Ref<Canvas> thumbs; // the touch controls' canvas; unset: no strips
    // Half the height the screen really shows, in world units, when the window backend draws the
    // art at a whole number of screen pixels per art pixel (it sets this with `aspect`); 0: `size`.
    float visibleSize = 0.0f;

    // Half the view's width and height, in world units.
    glm::vec2 halfExtents() const {
        const float half = visibleSize > 0.0f ? visibleSize : size;
        return {half * aspect, half};
    }
    // Where a view centred at `center` may sit.
    glm::vec2 clampToBounds(glm::vec2 center) const;
    // World units of the view the touch controls cover at the left (x) and right (y) edge now.
    glm::vec2 thumbStrips() const;
    // One frame of following, `dt` seconds long: moves the camera's object.
    void step(float dt);
    // Puts the view on its target at once, inside the bounds; the easing restarts from rest.
    void snapToTarget();

    // A jolt of the view; strength in world units before shakeScale, seconds > 0.
    void Shake(float strength, float seconds);
    // Shakes every active camera of the scene: what game code calls on a blast or a hit.
    static void ShakeAll(Scene& scene, float strength, float seconds);
    // The scene's first active camera, or nullptr; and its flashScale (1 without a camera).
    static Camera* FirstActive(const Scene& scene);
    static float FlashScale(const Camera* camera) { return camera ? camera->flashScale : 1.0f; }

    // Screen pixels (y down) of a screen `screenSize` pixels large, to world, and back.
    glm::vec2 screenToWorld(glm::vec2 screenPoint, glm::vec2 screenSize) const;
    glm::vec2 worldToScreen(glm::vec2 worldPoint, glm::vec2 screenSize) const;

    // A size or aspect of 0 or less, bounds with max below min, a negative smoothTime, deadZone,
    // lookAhead or shakeScale, a flashScale outside 0 to 1, or a facingAxis of [0, 0] is a scene
    // error at load.
    void Awake();
    void Start() { snapToTarget(); }
    void Update();

private:
    glm::vec2 center() const;
    void moveTo(glm::vec2 center);
    // Where the view would sit without shaking, before easing: the target with the dead zone
    // and the look-ahead applied. Updates the dead zone's height and the last sideways move.
    glm::vec2 aimAt(const GameObject& target);
    glm::vec2 shakeOffset(float dt);

    glm::vec2 velocity_{0.0f};
    float aimY_ = 0.0f; // the dead zone's centre
    float lastTargetX_ = 0.0f;
    float ahead_ = 1.0f;     // +1 right, -1 left
    glm::vec2 shaken_{0.0f}; // what the last frame's shake added to the camera's position
    float shakeStrength_ = 0.0f, shakeLeft_ = 0.0f, shakeLength_ = 0.0f, shakeClock_ = 0.0f;
};

} // namespace hex
