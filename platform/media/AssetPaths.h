#pragma once
// Where every run of the game, headless or windowed, finds the art and sounds the build made (the
// CMake target `assets`): the folder holds sprites/ (the sheets and their manifest sprites.json)
// and sounds/ (*.wav). The environment setting HEXGUN_ASSETS, when set and not empty, names
// another folder with the same layout; otherwise it is the build's own `<build>/assets`.
#include <filesystem>

namespace hex {

// Read from the environment at each call; nothing is checked to exist.
std::filesystem::path assetDirectory();

std::filesystem::path spriteDirectory(const std::filesystem::path& assets);
std::filesystem::path soundDirectory(const std::filesystem::path& assets);
// The sprite manifest inside a sprite folder.
std::filesystem::path spriteManifest(const std::filesystem::path& spriteDir);

} // namespace hex
