/*
 * Picks the asset root and joins fixed folder and file names onto it; no call here touches the
 * disk.
 */
#include "platform/media/AssetPaths.h"

#include <cstdlib>

#ifndef HEXGUN_ASSET_DIR
#error "HEXGUN_ASSET_DIR names the build's asset folder (set by platform/media/CMakeLists.txt)"
#endif

namespace hex {

std::filesystem::path assetDirectory() {
    const char* chosen = std::getenv("HEXGUN_ASSETS");
    // An empty setting has to count as unset, or the joined paths would be relative to the working
    // directory.
    return chosen && *chosen ? std::filesystem::path(chosen) : std::filesystem::path(HEXGUN_ASSET_DIR);
}

std::filesystem::path spriteDirectory(const std::filesystem::path& assets) {
    return assets / "sprites";
}

std::filesystem::path soundDirectory(const std::filesystem::path& assets) {
    return assets / "sounds";
}

std::filesystem::path spriteManifest(const std::filesystem::path& spriteDir) {
    return spriteDir / "sprites.json";
}

} // namespace hex
