#pragma once
// The part of the world a frame shows and how it maps onto the screen: a view `halfExtents`
// world units either side of `center`, stretched over a screen `screenSize` pixels large
// (y down). The drawing, the collider overlay and the mouse aim all use this one mapping.
// The view's shape matches the screen's, so a world unit is square on screen.
#include <glm/vec2.hpp>

namespace hex {
class Camera;
class Scene;
} // namespace hex

namespace hex::sdl {

struct WorldView {
    glm::vec2 center{0.0f};
    glm::vec2 halfExtents{1.0f};
    glm::vec2 screenSize{1.0f};

    float pixelsPerUnit() const { return screenSize.y / (2.0f * halfExtents.y); }
    glm::vec2 toScreen(glm::vec2 world) const {
        const float ppu = pixelsPerUnit();
        return {(world.x - center.x) * ppu + screenSize.x * 0.5f,
                screenSize.y * 0.5f - (world.y - center.y) * ppu};
    }
    glm::vec2 toWorld(glm::vec2 screen) const {
        const float ppu = pixelsPerUnit();
        return {(screen.x - screenSize.x * 0.5f) / ppu + center.x,
                (screenSize.y * 0.5f - screen.y) / ppu + center.y};
    }
};

// Where the scene is watched from when it has no Camera component: it eases toward the object
// named "Player" (about `kSmoothTime` seconds to close the gap, on scaled frame time) and keeps
// the view inside the level, the union of the scene's tile maps. `kSize` is half the view's
// height in world units, as a Camera's size.
class FallbackCamera {
public:
    static constexpr float kSize = 7.0f;
    static constexpr float kSmoothTime = 0.15f;

    // Moves toward the player by `dt` seconds (dt of 0 holds still). The first call after
    // construction or reset() snaps onto the player.
    void follow(const Scene& scene, float aspect, float dt);
    void reset() { placed_ = false; }
    glm::vec2 center() const { return center_; }

private:
    glm::vec2 center_{0.0f};
    bool placed_ = false;
};

// The view of the scene's first active Camera (whose aspect the caller keeps equal to the
// screen's), or else of `fallback`.
WorldView viewOf(const Scene& scene, const FallbackCamera& fallback, glm::vec2 screenSize);
// The scene's first active Camera, or nullptr.
Camera* activeCamera(const Scene& scene);

} // namespace hex::sdl
