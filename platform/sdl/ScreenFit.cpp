#include "platform/sdl/ScreenFit.h"

#include "platform/core/Scene.h"
#include "platform/media/Camera.h"
#include "platform/ui/Canvas.h"

namespace hex::sdl {

void fitToScreen(Scene& scene, glm::vec2 pixels) {
    for (GameObject* o : scene.objects()) {
        if (Canvas* canvas = o->GetComponent<Canvas>()) canvas->screenSize = pixels;
        if (Camera* camera = o->GetComponent<Camera>()) camera->aspect = pixels.x / pixels.y;
    }
}

} // namespace hex::sdl
