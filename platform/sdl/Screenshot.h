#pragma once
// A picture of a scene as it stands, drawn off-screen with SDL's software renderer onto a
// surface (no display, no video driver): what `hexgun headless --screenshot FILE.png` leaves
// after its last frame.
#include <filesystem>

#include <glm/vec2.hpp>

#include "platform/sdl/FramePainter.h"
#include "platform/sdl/SdlHandles.h"

namespace hex {
class Scene;
}

namespace hex::sdl {

// Both lay the canvases and cameras out for `size` pixels (they keep that layout afterwards).
// A scene without a Camera is seen from the fallback camera, on the player.
// Throw AtlasError for missing or broken art (without a usable font the picture has no labels,
// said once); SdlError for SDL's own failures (saveScreenshot: naming the file when it cannot be written).
SurfacePtr renderOffscreen(Scene& scene, glm::ivec2 size, const OverlayState& overlay = {});
void saveScreenshot(Scene& scene, const std::filesystem::path& file, glm::ivec2 size = {1280, 720});

} // namespace hex::sdl
