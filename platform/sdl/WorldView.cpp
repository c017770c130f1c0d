/*
 * Works out which part of the world a frame shows. follow() moves the fallback centre, viewOf()
 * turns either a camera or that centre into a view with the screen's aspect, and artFrameOf()
 * derives from that view the picture to draw into and where it lands. A frame without a camera
 * needs follow() before viewOf(), or it shows the previous centre. Both divide by the screen
 * height, so it must be above zero.
 */
#include "platform/sdl/WorldView.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "platform/core/Scene.h"
#include "platform/media/Camera.h"
#include "platform/sdl/DrawIndex.h"
#include "platform/sdl/LevelBounds.h"
#include "platform/sdl/ScreenFit.h"

namespace hex::sdl {
namespace {

// Keeps a view of half size `half` inside lo..hi. With 0..20 and half 7, a centre of 3 becomes 7;
// with 0..10 the view is wider than the range, so the centre is 5. That first test also keeps
// std::clamp's bounds in order.
float holdAxis(float c, float half, float lo, float hi) {
    if (hi - lo <= 2.0f * half) return (lo + hi) * 0.5f;
    return std::clamp(c, lo + half, hi - half);
}

} // namespace

Camera* activeCamera(const Scene& scene) {
    for (Camera* camera : DrawIndex::of(scene).cameras())
        if (camera->gameObject().activeInHierarchy()) return camera;
    return nullptr;
}

void FallbackCamera::follow(const Scene& scene, glm::vec2 screenSize, float dt) {
    // Without a player the target is the present centre, so the view stays where it is.
    glm::vec2 target = center_;
    if (const GameObject* player = scene.find("Player")) target = glm::vec2(player->transform().position());
    // Exponential easing: frame-rate independent, never overshoots.
    center_ = placed_ ? center_ + (target - center_) * (1.0f - std::exp(-dt / kSmoothTime)) : target;
    placed_ = true;
    if (const auto level = levelBounds(scene)) {
        const float high = visibleHalfHeight(screenSize.y, kSize);
        const glm::vec2 half(high * screenSize.x / screenSize.y, high);
        // The held centre is stored, so the next call eases from the level's edge and not from a
        // point beyond it.
        center_ = {holdAxis(center_.x, half.x, level->min.x, level->max.x),
                   holdAxis(center_.y, half.y, level->min.y, level->max.y)};
    }
}

WorldView viewOf(const Scene& scene, const FallbackCamera& fallback, glm::vec2 screenSize) {
    const float aspect = screenSize.x / screenSize.y;
    if (const Camera* camera = activeCamera(scene)) {
        const float high = visibleHalfHeight(screenSize.y, camera->size);
        return {glm::vec2(camera->transform().position()), {high * aspect, high}, screenSize};
    }
    const float high = visibleHalfHeight(screenSize.y, FallbackCamera::kSize);
    return {fallback.center(), {high * aspect, high}, screenSize};
}

ArtFrame artFrameOf(const WorldView& screen) {
    ArtFrame frame;
    frame.scale = std::max(1, static_cast<int>(std::lround(screen.pixelsPerUnit() / kArtPixelsPerUnit)));
    const float k = static_cast<float>(frame.scale);
    // Whole art pixels covering the screen, one more on every side for the shift below; even,
    // so the target's centre falls between pixels, on the grid.
    auto span = [&](float pixels) {
        // At k = 3, 1365 pixels need 455 art pixels, 457 with the spares, and 458 once made even.
        const int n = static_cast<int>(std::ceil(pixels / k)) + 2;
        return n + (n & 1);
    };
    const glm::vec2 size(static_cast<float>(span(screen.screenSize.x)),
                         static_cast<float>(span(screen.screenSize.y)));
    const glm::vec2 snapped = glm::round(screen.center * kArtPixelsPerUnit) / kArtPixelsPerUnit;
    frame.art = {snapped, size / (2.0f * kArtPixelsPerUnit), size};
    // The snapped centre drawn where the true one would put it, to the nearest screen pixel.
    const glm::vec2 rest = (snapped - screen.center) * kArtPixelsPerUnit * k;
    // World y points up and screen y down, hence rest.y is subtracted. For a 1920 pixel width at
    // scale 3, size.x is 642 and the offset is 960 - 963 = -3 before rest.x.
    frame.offset = {static_cast<int>(std::lround(screen.screenSize.x * 0.5f - size.x * 0.5f * k + rest.x)),
                    static_cast<int>(std::lround(screen.screenSize.y * 0.5f - size.y * 0.5f * k - rest.y))};
    return frame;
}

} // namespace hex::sdl
