#pragma once

#include "Palette.h"
#include "Sheet.h"

#include <string>
#include <string_view>

namespace hex::art {

// Reads one sprite sheet source file (the format is described in tools/artgen/README.md).
// `fileName` is used in messages only; `sheetName` becomes Sheet::name.
// Throws ArtError naming the file and line for the first fault found: an unknown directive, a bad
// number, a pixel character missing from the legend, a row of the wrong width, a frame with the
// wrong number of rows, a legend colour missing from the palette, a name used twice, an animation
// naming a frame that does not exist, a pivot or point outside the frame, or a controller line
// (`default`, `rule`) naming a state the sheet has no animation for.
Sheet parseSheet(std::string_view text, const std::string& fileName, const std::string& sheetName,
                 const Palette& palette);

} // namespace hex::art
