#pragma once
// Tells the scene how large the screen is: every Canvas lays its widgets out for it and every
// Camera takes its shape. Call before each frame and before routing pointer events (a restart
// makes new canvases, which start at their scene size), and again before drawing.
//
// The world is drawn at the art's own resolution and scaled up to the screen by a whole number
// of screen pixels per art pixel, so every art pixel is the same square on screen. That number
// is the one that brings the view's height nearest the camera's `size` (at least 1); the view
// then shows the screen's height over that scale, and its width follows from the screen's shape,
// so the picture fills any window without bars. Camera::visibleSize carries the height shown.
#include <glm/vec2.hpp>

namespace hex {
class Scene;
}

namespace hex::sdl {

// Art pixels per world unit: the sprite sheets' and the tile sets' density.
constexpr float kArtPixelsPerUnit = 16.0f;

// Screen pixels per art pixel for a view meant to be `halfHeight` world units either side of its
// centre on a screen `screenHeight` pixels tall.
int artScale(float screenHeight, float halfHeight);
// Half the height such a screen really shows, in world units.
float visibleHalfHeight(float screenHeight, float halfHeight);

void fitToScreen(Scene& scene, glm::vec2 pixels);

} // namespace hex::sdl
