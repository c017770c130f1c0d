#pragma once
// Where a windowed run finds what it draws and plays: the sprite sheets and their manifest, the
// sounds and the font. The art and sounds come from the one asset folder every run uses
// (platform/media/AssetPaths.h: the build's, or HEXGUN_ASSETS).
#include <filesystem>

#include "platform/media/AssetPaths.h"

namespace hex::sdl {

struct AssetPaths {
    std::filesystem::path spriteDir;
    std::filesystem::path soundDir;
    std::filesystem::path font; // empty: none found
    std::filesystem::path manifest() const { return spriteManifest(spriteDir); }
};

// Without a usable font it says so once on stderr and leaves `font` empty (the game runs on
// without labels); missing art shows when it is loaded.
AssetPaths locateAssets();

} // namespace hex::sdl
