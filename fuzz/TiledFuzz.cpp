// Fuzz target: Tiled maps (.tmj, .tmx) and tilesets (.tsx). An input starting with '<' is XML: a
// <tileset> document is read as an external tileset that a small fixed map names, anything else
// as a .tmx map; other input is a .tmj map. A map's grid layer is "ground", as in the shipped
// levels; its object layers are read too. The input sits beside the test fixtures and the levels,
// so the tilesets and templates their maps name resolve. A TiledError or SceneError naming a file
// is the loader doing its job; anything else escaping is a fault.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/FuzzFolder.h"
#include "platform/serial/SceneError.h"
#include "platform/tilemap/TiledError.h"
#include "platform/tilemap/TiledLoader.h"
#include "platform/tilemap/TiledObjectLayers.h"

namespace {

const hex::fuzz::FuzzFolder& folder() {
    static const hex::fuzz::FuzzFolder made("tests/tilemap/fixtures", {"scene/levels", "scenarios"});
    return made;
}

// A one-layer map over the tileset under test, its cells naming its first tiles.
constexpr std::string_view kMapOverTileset = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" renderorder="right-down" width="4" height="2" tilewidth="16" tileheight="16" infinite="0">
 <tileset firstgid="1" source="input.tsx"/>
 <layer id="1" name="ground" width="4" height="2">
  <data encoding="csv">
1,0,0,1,
0,1,1,0
</data>
 </layer>
</map>
)";

bool isTileset(std::string_view xml) {
    const auto tileset = xml.find("<tileset");
    return tileset != std::string_view::npos && tileset < xml.find("<map");
}

template <class E> void located(const E& e) {
    if (!folder().names(e.what())) {
        std::fprintf(stderr, "error names no file: %s\n", e.what());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = hex::fuzz::bytesOf(data, size);
    const auto start = bytes.find_first_not_of(" \t\r\n");
    const bool xml = start != std::string_view::npos && bytes[start] == '<';
    std::filesystem::path map;
    if (xml && isTileset(bytes)) {
        folder().write("input.tsx", bytes);
        map = folder().write("over_input.tmx", kMapOverTileset);
    } else {
        map = folder().write(xml ? "input.tmx" : "input.tmj", bytes);
    }
    try {
        hex::loadTiledMap(map, "ground");
    } catch (const hex::TiledError& e) {
        located(e);
    }
    try {
        hex::readTiledObjectLayers(map, {});
    } catch (const hex::TiledError& e) {
        located(e);
    } catch (const hex::SceneError& e) {
        located(e);
    }
    return 0;
}
