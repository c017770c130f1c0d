/*
 * Gives the scene one animation library system: loaded from the sprite manifest when that file
 * exists, otherwise one without art.
 */
#include "app/AnimationSetup.h"

#include <filesystem>
#include <iostream>
#include <utility>

#include "platform/media/AnimationLibrary.h"
#include "platform/media/AssetPaths.h"

namespace hex {
namespace {

// Said once a process: runs of several seeds start a scene each.
bool toldArtMissing = false;

} // namespace

void addAnimationLibrary(Scene& scene) {
    const std::filesystem::path manifest = spriteManifest(spriteDirectory(assetDirectory()));
    std::error_code error;
    // With an error_code, a failed lookup returns false instead of throwing, so it is handled like
    // a missing manifest.
    if (!std::filesystem::exists(manifest, error)) {
        // exchange returns the old flag while setting it, so later calls stay quiet.
        if (!std::exchange(toldArtMissing, true))
            std::cerr << "hexgun: no sprite manifest \"" << manifest.generic_string()
                      << "\" (build the `assets` target, or set HEXGUN_ASSETS to a folder holding "
                         "sprites/sprites.json); running without animations\n";
        scene.addSystem(AnimationLibrary::withoutArt());
        return;
    }
    scene.addSystem(AnimationLibrary::loadManifest(manifest));
}

} // namespace hex
