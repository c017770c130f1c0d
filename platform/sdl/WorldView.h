#pragma once
// The part of the world a frame shows and how it maps onto the screen: a view `halfExtents`
// world units either side of `center`, stretched over a screen `screenSize` pixels large
// (y down). The drawing, the collider overlay and the mouse aim all use this one mapping.
// The view's shape matches the screen's, so a world unit is square on screen.
//
// The world itself is drawn into an art-sized picture (ArtFrame) that is scaled up to the
// screen by a whole number; a WorldView of the screen says where that picture lands.
#include <glm/ext/vector_int2.hpp>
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

// The picture the world is drawn into before it is scaled up to the screen: `art` maps the world
// onto a target `art.screenSize` art pixels large (the screen's size over `scale`, with a pixel
// to spare on every side, even on both axes) whose centre sits on the art-pixel grid, so tiles
// and sprites land on whole art pixels; `offset` is where the target's top-left corner goes on
// screen (zero or less) when scaled by `scale`, which moves the picture by the rest of the view's
// centre at screen precision: the view still scrolls smoothly.
struct ArtFrame {
    WorldView art;
    int scale = 1;           // screen pixels per art pixel
    glm::ivec2 offset{0, 0}; // screen pixels
};

// The art picture behind `screen`: the picture scaled by the whole number of screen pixels
// per art pixel `screen` shows (its pixelsPerUnit() over kArtPixelsPerUnit, rounded).
ArtFrame artFrameOf(const WorldView& screen);

// Where the scene is watched from when it has no Camera component: it eases toward the object
// named "Player" (about `kSmoothTime` seconds to close the gap, on scaled frame time) and keeps
// the view inside the level, the union of the scene's tile maps. `kSize` is half the view's
// height in world units, as a Camera's size.
class FallbackCamera {
public:
    static constexpr float kSize = 7.0f;
    static constexpr float kSmoothTime = 0.15f;

    // Moves toward the player by `dt` seconds (dt of 0 holds still), for a screen `screenSize`
    // pixels large. The first call after construction or reset() snaps onto the player.
    void follow(const Scene& scene, glm::vec2 screenSize, float dt);
    void reset() { placed_ = false; }
    glm::vec2 center() const { return center_; }

private:
    glm::vec2 center_{0.0f};
    bool placed_ = false;
};

// The view of the scene's first active Camera (whose aspect and visible size the caller keeps
// fitted to the screen: fitToScreen), or else of `fallback`, at a whole number of screen pixels
// per art pixel.
WorldView viewOf(const Scene& scene, const FallbackCamera& fallback, glm::vec2 screenSize);
// The scene's first active Camera, or nullptr.
Camera* activeCamera(const Scene& scene);

} // namespace hex::sdl
