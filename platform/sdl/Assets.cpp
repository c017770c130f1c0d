#include "platform/sdl/Assets.h"

#include <cstdlib>

#include "platform/sdl/FontLocator.h"

#ifndef HEXGUN_ASSET_DIR
#error "HEXGUN_ASSET_DIR names the build's asset folder (set by platform/sdl/CMakeLists.txt)"
#endif

namespace hex::sdl {

AssetPaths locateAssets() {
    const char* chosen = std::getenv("HEXGUN_ASSETS");
    const std::filesystem::path root = chosen && *chosen ? std::filesystem::path(chosen) : std::filesystem::path(HEXGUN_ASSET_DIR);
    return {root / "sprites", root / "sounds", locateGameFont()};
}

} // namespace hex::sdl
