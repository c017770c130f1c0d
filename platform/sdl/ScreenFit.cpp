/*
 * Gives the indexed canvases and cameras the screen size, working each camera's visible height
 * back from a whole-number scale.
 */
#include "platform/sdl/ScreenFit.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/media/Camera.h"
#include "platform/sdl/DrawIndex.h"
#include "platform/ui/Canvas.h"

namespace hex::sdl {

// A half height of 5 means 160 art pixels; a 1080 pixel screen gives 6.75, rounded to 7.
int artScale(float screenHeight, float halfHeight) {
    const float meant = 2.0f * halfHeight * kArtPixelsPerUnit; // art pixels the view should be tall
    return std::max(1, static_cast<int>(std::lround(screenHeight / meant)));
}

// At that scale of 7 the view shows about 4.82 units either side, not 5.
float visibleHalfHeight(float screenHeight, float halfHeight) {
    return screenHeight / static_cast<float>(artScale(screenHeight, halfHeight)) / kArtPixelsPerUnit * 0.5f;
}

void fitToScreen(Scene& scene, glm::vec2 pixels) {
    const DrawIndex& index = DrawIndex::of(scene);
    for (Canvas* canvas : index.canvases())
        canvas->screenSize = pixels;
    for (Camera* camera : index.cameras()) {
        camera->aspect = pixels.x / pixels.y;
        camera->visibleSize = visibleHalfHeight(pixels.y, camera->size);
    }
}

} // namespace hex::sdl
