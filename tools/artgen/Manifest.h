#pragma once

#include "Sheet.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace hex::art {

// The sprites.json the game loads to cut frames out of the sheets, laid out as:
//   { "sheets": { NAME: { "image": "NAME.png", "frameWidth", "frameHeight", "columns", "rows",
//                          "pixelsPerUnit", "pivot": [x, y], "points": { NAME: [x, y] },
//                          "frames": [ { "name", "rect": [x, y, w, h] } ],
//                          "animations": { STATE: { "frames": [index...], "fps", "loop" } },
//                          "controller": { "default": STATE,
//                                          "rules": [ { "flag", "state" } ] } } } }
// Pivots and points are in pixels from a frame's top-left corner, y down; rects are in pixels of
// the sheet image; frame indices count from 0 in sheet order. "controller" is there only for a
// sheet whose source names a default state; its rules keep the source's order, the order the
// game's Animators try them in.
nlohmann::json buildManifest(const std::vector<Sheet>& sheets);

// Writes the manifest as indented JSON; throws ArtError naming the path if it cannot.
void writeManifest(const nlohmann::json& manifest, const std::string& path);

} // namespace hex::art
