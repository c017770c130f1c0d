#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>

namespace hex {

// Reads a Tiled XML file, a tileset (.tsx) or a map (.tmx), as the JSON document Tiled would
// export for it (.tsj / .tmj), so that one reader checks both formats alike. Attributes that hold
// numbers become numbers and the rest stay strings, which the reader then refuses by name where
// a number belongs. CSV layer data becomes an array of ids; base64 data stays a string.
//
// Throws TiledError naming the file for a missing file and, with the byte offset, for malformed XML.
nlohmann::json readTiledXmlFile(const std::filesystem::path& file);

// A Tiled file in either format, told apart by its extension (.tmx and .tsx are XML).
nlohmann::json readTiledFile(const std::filesystem::path& file);

} // namespace hex
