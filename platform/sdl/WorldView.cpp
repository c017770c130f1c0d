#include "platform/sdl/WorldView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/media/Camera.h"
#include "platform/sdl/LevelBounds.h"

namespace hex::sdl {
namespace {

float holdAxis(float c, float half, float lo, float hi) {
    if (hi - lo <= 2.0f * half) return (lo + hi) * 0.5f;
    return std::clamp(c, lo + half, hi - half);
}

} // namespace

Camera* activeCamera(const Scene& scene) {
    for (const GameObject* o : scene.objects())
        if (o->activeInHierarchy())
            if (Camera* c = o->GetComponent<Camera>(); c) return c;
    return nullptr;
}

void FallbackCamera::follow(const Scene& scene, float aspect, float dt) {
    glm::vec2 target = center_;
    if (const GameObject* player = scene.find("Player")) target = glm::vec2(player->transform().position());
    // Exponential easing: frame-rate independent, never overshoots.
    center_ = placed_ ? center_ + (target - center_) * (1.0f - std::exp(-dt / kSmoothTime)) : target;
    placed_ = true;
    if (const auto level = levelBounds(scene)) {
        const glm::vec2 half(kSize * aspect, kSize);
        center_ = {holdAxis(center_.x, half.x, level->min.x, level->max.x),
                   holdAxis(center_.y, half.y, level->min.y, level->max.y)};
    }
}

WorldView viewOf(const Scene& scene, const FallbackCamera& fallback, glm::vec2 screenSize) {
    const float aspect = screenSize.x / screenSize.y;
    if (const Camera* camera = activeCamera(scene))
        return {glm::vec2(camera->transform().position()), {camera->size * aspect, camera->size}, screenSize};
    return {fallback.center(), {FallbackCamera::kSize * aspect, FallbackCamera::kSize}, screenSize};
}

} // namespace hex::sdl
