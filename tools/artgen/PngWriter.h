#pragma once

#include "Sheet.h"

#include <string>

namespace hex::art {

// Lays a sheet's frames out in its grid (transparent where no frame is) and saves it as a 32-bit
// RGBA PNG through SDL_image. Needs no window and no SDL_Init. Throws ArtError naming the path and
// SDL's reason if the surface cannot be made or the file cannot be written.
void writeSheetPng(const Sheet& sheet, const std::string& path);

} // namespace hex::art
