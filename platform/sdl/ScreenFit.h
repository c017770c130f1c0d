#pragma once
// Tells the scene how large the screen is: every Canvas lays its widgets out for it and every
// Camera takes its shape. Call before each frame and before routing pointer events (a restart
// makes new canvases, which start at their scene size), and again before drawing.
#include <glm/vec2.hpp>

namespace hex {
class Scene;
}

namespace hex::sdl {

void fitToScreen(Scene& scene, glm::vec2 pixels);

} // namespace hex::sdl
