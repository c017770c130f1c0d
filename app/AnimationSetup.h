#pragma once
// The animation sets a scene's Animators name in `controller`, read from the sprite manifest of
// the asset folder (platform/media/AssetPaths.h: the build's, or HEXGUN_ASSETS).
#include "platform/core/Scene.h"
#include "platform/serial/SceneLoader.h"

namespace hex {

// Adds an AnimationLibrary read from the manifest to `scene`; call it before `file` is built into
// the scene. A manifest that cannot be read or is malformed is a SceneError naming it and the
// place inside it. With no manifest at all the scene gets no library: that is fine for a scene
// none of whose objects names a controller (its Animators run without clips), and a SceneError
// naming the object, the controller and the missing manifest otherwise. A copy spawned later
// from a pool's template that names one fails in its Animator, at spawn.
void addAnimationLibrary(Scene& scene, const SceneFile& file);

} // namespace hex
