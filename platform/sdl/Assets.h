#pragma once
// Where a windowed run finds what it draws and plays: the sprite sheets and their manifest, the
// sounds and the font. The art and sounds are built (CMake target `assets`) into the build
// folder; the environment setting HEXGUN_ASSETS names another folder with the same layout
// (sprites/sprites.json, sprites/*.png, sounds/*.wav).
#include <filesystem>

namespace hex::sdl {

struct AssetPaths {
    std::filesystem::path spriteDir;
    std::filesystem::path soundDir;
    std::filesystem::path font;
    std::filesystem::path manifest() const { return spriteDir / "sprites.json"; }
};

// Throws FontNotFound when no usable font is installed; missing art shows when it is loaded.
AssetPaths locateAssets();

} // namespace hex::sdl
