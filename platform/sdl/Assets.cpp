#include "platform/sdl/Assets.h"

#include "platform/sdl/FontLocator.h"

namespace hex::sdl {

AssetPaths locateAssets() {
    const std::filesystem::path root = assetDirectory();
    return {spriteDirectory(root), soundDirectory(root), locateGameFont()};
}

} // namespace hex::sdl
