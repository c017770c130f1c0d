/*
 * Builds the set of asset paths; only FontNotFound is caught here, leaving an empty font path,
 * while any other exception reaches the caller.
 */
#include "platform/sdl/Assets.h"

#include <iostream>

#include "platform/sdl/FontLocator.h"

namespace hex::sdl {

AssetPaths locateAssets() {
    const std::filesystem::path root = assetDirectory();
    std::filesystem::path font;
    try {
        font = locateGameFont();
    } catch (const FontNotFound& e) {
        std::cerr << "hexgun: " << e.what() << "; playing without labels\n";
    }
    return {spriteDirectory(root), soundDirectory(root), font};
}

} // namespace hex::sdl
