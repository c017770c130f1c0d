#pragma once
// The animation sets a scene's Animators name in `controller`, read from the sprite manifest of
// the asset folder (platform/media/AssetPaths.h: the build's, or HEXGUN_ASSETS).
#include "platform/core/Scene.h"

namespace hex {

// Adds an AnimationLibrary read from the manifest to `scene`; call it before the scene file is
// built into the scene. A manifest that cannot be read or is malformed is a SceneError naming it
// and the place inside it. With no manifest at all (an empty or missing asset folder) the game
// still runs: it says so once on stderr and the scene gets a library without art
// (AnimationLibrary::withoutArt), whose Animators keep their flags and show nothing.
void addAnimationLibrary(Scene& scene);

} // namespace hex
