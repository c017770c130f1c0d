/*
 * Loads a small two-file level, built as JSON inside the tests, through loadTiledMap and checks
 * either the resulting map or the TiledError it throws. LevelFiles starts out as a valid map with
 * an external tileset; a test may change its own copy before the fixture writes both files to a
 * temporary folder and hands the map's path to the loader. The success tests check the grid, the
 * tilesets and the layers kept for drawing. The refusal tests look for a fragment of the message,
 * most of them through one table that changes a single thing per case.
 */
#include "platform/tilemap/TiledLoader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

namespace hex {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Looks for a part of the message only, since the full one may carry the temporary folder's path,
// which differs from run to run. As a named predicate for EXPECT_PRED2 it gets both strings
// printed when the check fails.
bool mentions(const std::string& message, const std::string& fragment) {
    return message.find(fragment) != std::string::npos;
}

// A 5 x 4 level: an embedded terrain tileset (ids 1-4, tile 2 is decoration), an external props
// tileset in a subfolder (ids 5-8, tile 7 is decoration), a ground layer, an object layer and a
// hidden group holding a vines layer.
struct LevelFiles {
    // Ids inside "tiles" count from 0 within the tileset, while "data" uses map ids: terrain's
    // tile id 1 is map tile 2, and its id 3 is map tile 4. The error cases address this structure
    // by index, such as layers[2].layers[0] for Vines and tilesets[0].tiles[0] for the decoration
    // tile, so reordering entries here changes what those cases edit.
    json map = json::parse(R"({
      "type": "map", "orientation": "orthogonal", "infinite": false,
      "width": 5, "height": 4, "tilewidth": 32, "tileheight": 32,
      "tilesets": [
        { "firstgid": 1, "name": "terrain", "image": "art/terrain.png", "imagewidth": 64, "imageheight": 64,
          "tilewidth": 32, "tileheight": 32, "columns": 2, "tilecount": 4, "margin": 0, "spacing": 0,
          "tiles": [ { "id": 1, "properties": [ { "name": "collider", "type": "string", "value": "none" } ] },
                     { "id": 3, "properties": [ { "name": "sound", "type": "string", "value": "stone" } ] } ] },
        { "firstgid": 5, "source": "sets/props.tsj" } ],
      "layers": [
        { "type": "tilelayer", "name": "Ground", "visible": true, "width": 5, "height": 4,
          "data": [ 1, 0, 0, 0, 5,
                    0, 0, 0, 0, 0,
                    0, 2, 7, 0, 0,
                    3, 3, 3, 3, 3 ] },
        { "type": "objectgroup", "name": "Spawns", "objects": [] },
        { "type": "group", "name": "Decor", "visible": false, "layers": [
          { "type": "tilelayer", "name": "Vines", "visible": true,
            "data": [ 0, 0, 0, 0, 0,  0, 0, 0, 0, 0,  0, 0, 0, 0, 0,  2147483649, 0, 0, 0, 0 ] } ] } ]
    })");
    // The image path is relative to the tileset's own folder, hence the "..". The sheet is 65
    // pixels wide because two tiles of 32 have one pixel of spacing between them. The margin is
    // left out on purpose of the default, which a test below expects to be 0. Local ids 0 and 2
    // are map tiles 5 and 7.
    json props = json::parse(R"({
      "type": "tileset", "name": "props", "image": "../art/props.png", "imagewidth": 65, "imageheight": 65,
      "tilewidth": 32, "tileheight": 32, "columns": 2, "tilecount": 4, "spacing": 1,
      "tiles": [ { "id": 0, "properties": [ { "name": "collider", "type": "string", "value": "grid" } ] },
                 { "id": 2, "properties": [ { "name": "collider", "type": "string", "value": "none" } ] } ]
    })");
    // Raw text is needed for content a json value cannot hold, such as a missing value, 300 nested
    // brackets or the number 1e400.
    std::optional<std::string> mapText;   // replaces `map` when set
    // Independent of mapText: a case can break this file while the map beside it stays valid.
    std::optional<std::string> propsText; // replaces `props` when set
};

class TiledLoaderTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X in place with a unique suffix, so the pattern has to be a
        // writable string and not a literal.
        std::string pattern = (fs::temp_directory_path() / "hex-tiled-XXXXXX").string();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // folder.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // Made up front, since opening a file for writing does not create the folder it sits in.
        fs::create_directories(dir_ / "sets");
    }
    // Runs after a failed assertion too, so a failing test leaves no folder behind.
    void TearDown() override { fs::remove_all(dir_); }

    // Writes both files on each call and overwrites those of the call before, so one test can go
    // through many variants in the same folder. Returns the path of the map; the loader finds the
    // tileset from the map's "source" field.
    fs::path write(const LevelFiles& files) {
        writeText(dir_ / "level.tmj", files.mapText.value_or(files.map.dump(2)));
        writeText(dir_ / "sets" / "props.tsj", files.propsText.value_or(files.props.dump(2)));
        return dir_ / "level.tmj";
    }

    // Binary mode keeps the bytes as given, which matters for the cases that expect an exact line
    // and column. The stream closes on return, so the file is complete before the loader opens it.
    static void writeText(const fs::path& file, const std::string& text) {
        std::ofstream out(file, std::ios::binary);
        out << text;
    }

    // Set by SetUp and deleted by TearDown; paths built from it are valid only while the test
    // runs.
    fs::path dir_;
};

TEST_F(TiledLoaderTest, LoadsTheGridBottomUpWithColliders) {
    const TiledMap map = loadTiledMap(write(LevelFiles{}), "Ground");
    ASSERT_EQ(map.grid.width(), 5);
    ASSERT_EQ(map.grid.height(), 4);
    EXPECT_EQ(map.tileWidth, 32);
    EXPECT_EQ(map.tileHeight, 32);

    // Solid is listed apart from the tile, because a decoration tile is present in the grid and
    // still does not collide.
    struct Expect {
        glm::ivec2 cell;
        TileId tile;
        bool solid;
    };
    // Tiled row r is grid y 3 - r. Row 2 of the data, "0, 2, 7, 0, 0", thus gives tile 2 at (1, 1)
    // and tile 7 at (2, 1).
    const Expect cells[] = {
        {{0, 3}, 1, true},  // Tiled's top row is the grid's top row
        {{4, 3}, 5, true},  // external tileset, collider grid said outright
        {{0, 0}, 3, true},  // Tiled's bottom row is row 0; a property other than collider changes nothing
        {{1, 1}, 2, false}, // collider none
        {{2, 1}, 7, false}, // collider none in the external tileset
        {{1, 0}, 3, true},  {{1, 2}, 0, false},
    };
    for (const Expect& e : cells) {
        SCOPED_TRACE(testing::Message() << e.cell.x << ", " << e.cell.y);
        EXPECT_EQ(map.grid.getTile(e.cell), e.tile);
        EXPECT_EQ(map.grid.isSolid(e.cell), e.solid);
    }
}

// Picks Vines instead of Ground, to show that the picked layer only decides the grid: the tilesets
// and the other tile layer are returned all the same.
TEST_F(TiledLoaderTest, ReturnsTilesetsAndEveryTileLayerForDrawing) {
    const TiledMap map = loadTiledMap(write(LevelFiles{}), "Vines");

    // Fatal, as both entries are indexed below. The order is that of the map's "tilesets" list.
    ASSERT_EQ(map.tilesets.size(), 2u);
    const TiledTileset& terrain = map.tilesets[0];
    EXPECT_EQ(terrain.firstGid, 1u);
    EXPECT_EQ(terrain.image, fs::path("art/terrain.png"));
    EXPECT_EQ(terrain.columns, 2);
    EXPECT_EQ(terrain.tileCount, 4);
    const TiledTileset& props = map.tilesets[1];
    EXPECT_EQ(props.firstGid, 5u);
    EXPECT_EQ(props.name, "props");
    // From the folder sets, "../art/props.png" has to be resolved and tidied to "art/props.png",
    // with no "sets/.." left in it.
    EXPECT_EQ(props.image, fs::path("art/props.png")) << "an external tileset's image, relative to the map";
    EXPECT_EQ(props.imageWidth, 65);
    EXPECT_EQ(props.imageHeight, 65);
    EXPECT_EQ(props.tileWidth, 32);
    EXPECT_EQ(props.tileHeight, 32);
    EXPECT_EQ(props.spacing, 1);
    // The tileset file has no "margin" field, so this checks the default.
    EXPECT_EQ(props.margin, 0);

    // Ground and Vines count; the object layer Spawns does not, and the group Decor appears only
    // through the layer it holds.
    ASSERT_EQ(map.layers.size(), 2u) << "tile layers only, including those inside groups";
    EXPECT_EQ(map.layers[0].name, "Ground");
    EXPECT_TRUE(map.layers[0].visible);
    EXPECT_EQ(map.layers[1].name, "Vines");
    // The Vines layer itself says visible; only its group is hidden, so visibility has to be
    // carried down from the group.
    EXPECT_FALSE(map.layers[1].visible) << "hidden with its group";
    // Layer tiles are stored row by row from the bottom, 5 to a row. Index 3 * 5 + 4 = 19 is the
    // top right cell, which holds tile 5.
    EXPECT_EQ(map.layers[0].tiles[3 * 5 + 4], 5u);
    // An index into map.layers, the flat list of tile layers, and not into the file's "layers",
    // where Vines sits inside entry 2.
    EXPECT_EQ(map.gridLayer, 1u);

    // 2147483649 is tile 1 flipped horizontally.
    EXPECT_EQ(map.layers[1].tiles[0], 1u);
    // The grid gets the id with the flip bit removed. With the bit left in, the id would belong to
    // no tileset and the collider lookup would have nothing to find.
    EXPECT_EQ(map.grid.getTile({0, 0}), 1u);
    // Terrain's tile 1 has no collider property, and a tile without one is solid.
    EXPECT_TRUE(map.grid.isSolid({0, 0}));
}

TEST_F(TiledLoaderTest, MissingMapFile) {
    try {
        loadTiledMap(dir_ / "nowhere.tmj", "Ground");
        // Reached only when nothing was thrown. FAIL records the failure and returns from the
        // test; an exception of another type is not caught here and gtest reports it as a failure
        // as well.
        FAIL() << "expected a TiledError";
    } catch (const TiledError& e) {
        EXPECT_PRED2(mentions, e.what(), "nowhere.tmj: file not found");
    }
}

// Each group is a level of recursion for whoever reads the map; a map of groups in groups
// must not take the stack.
TEST_F(TiledLoaderTest, GroupsNestedDeeperThanTheStackAllowsInXml) {
    // One hundred levels are clearly past the limit of 64. The groups are all closed again, so the
    // XML is well formed and the depth is the only thing wrong with its nesting.
    std::string groups;
    for (int i = 0; i < 100; ++i)
        groups += "<group>";
    for (int i = 0; i < 100; ++i)
        groups += "</group>";
    // The map has no layer named Ground either, so the depth has to be noticed while reading,
    // before the layer is looked up.
    writeText(dir_ / "deep.tmx",
              "<map width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">" + groups + "</map>");
    try {
        loadTiledMap(dir_ / "deep.tmx", "Ground");
        FAIL() << "expected a TiledError";
    } catch (const TiledError& e) {
        EXPECT_PRED2(mentions, e.what(), "deep.tmx: groups nested deeper than 64 levels");
    }
}

// One row of the refusal table: a single change to a valid level, and the part of the message it
// must lead to.
struct ErrorCase {
    // Printed as the trace of a failure; it is the only thing that tells the rows of the table
    // apart in the output.
    const char* what;
    // Gets a fresh valid level and edits it in place. A case about the layer name alone leaves it
    // untouched.
    std::function<void(LevelFiles&)> change;
    std::string fragment;
    // Last, with a default, so that a row names a layer only when the lookup itself is being
    // tested.
    std::string layer = "Ground";
};

// Returns a reference into f.map, so an assignment through it edits the level that will be
// written. It relies on Ground being the first layer.
json& ground(LevelFiles& f) {
    return f.map["layers"][0];
}

// The fragments pin down the file, the place in it and the reason. An error inside the external
// tileset has to name props.tsj, not the map that refers to it.
TEST_F(TiledLoaderTest, ErrorsNameTheFileAndThePlace) {
    // Terrain owns ids 1 to 4 and props 5 to 8, and the values sit next to those limits. Id 9
    // belongs to nothing, also with a flip bit added. Starting props at 6 leaves the 5 in data[4]
    // without an owner, and starting it at 3 overlaps terrain's 3 and 4. Of the 300 brackets,
    // number 257 is the first past the limit of 256, hence column 257. Places such as data[3]
    // count from 0.
    const ErrorCase cases[] = {
        {"malformed JSON", [](LevelFiles& f) { f.mapText = "{\n  \"width\": 5,\n  \"height\": }\n"; },
         "level.tmj: line 3, column 13: malformed JSON"},
        {"malformed external tileset", [](LevelFiles& f) { f.propsText = "{ \"name\": \"props\" "; },
         "props.tsj: line 1, column 19: malformed JSON"},
        {"nested deeper than the stack allows",
         [](LevelFiles& f) { f.mapText = std::string(300, '[') + std::string(300, ']'); },
         "level.tmj: line 1, column 257: nested deeper than 256 levels"},
        {"number beyond double range", [](LevelFiles& f) { f.mapText = "{\"width\": 1e400}"; },
         "level.tmj: malformed JSON: [json.exception.out_of_range.406] number overflow parsing '1e400'"},
        {"offset beyond float range", [](LevelFiles& f) { ground(f)["offsetx"] = 1e39; },
         "offsetx: number 1e+39 is beyond the range of a float"},
        {"not an object", [](LevelFiles& f) { f.mapText = "[1, 2]"; },
         "level.tmj: expected an object, got an array"},
        {"infinite map without chunks", [](LevelFiles& f) { f.map["infinite"] = true; },
         "level.tmj: layers[0] \"Ground\": missing field \"chunks\""},
        {"isometric map", [](LevelFiles& f) { f.map["orientation"] = "isometric"; },
         "level.tmj: orientation: \"isometric\" maps are not supported"},
        {"base64 layer of the wrong length",
         [](LevelFiles& f) {
             // Eight base64 characters with two of padding make four bytes, which is one 32-bit
             // tile id, while the 5 x 4 layer needs 20.
             ground(f)["encoding"] = "base64";
             ground(f)["data"] = "AQAAAA==";
         },
         "level.tmj: layers[0] \"Ground\": data: holds 1 tile ids, expected 20"},
        {"compressed CSV", [](LevelFiles& f) { ground(f)["compression"] = "zstd"; },
         "level.tmj: layers[0] \"Ground\": data: CSV data cannot be zstd-compressed"},
        {"missing map field", [](LevelFiles& f) { f.map.erase("height"); },
         "level.tmj: missing field \"height\""},
        {"missing layer field", [](LevelFiles& f) { ground(f).erase("data"); },
         "level.tmj: layers[0] \"Ground\": missing field \"data\""},
        {"tileset without an image is a collection",
         [](LevelFiles& f) { f.map["tilesets"][0].erase("image"); },
         "level.tmj: tilesets[0].tiles[0]: tile 1 of an image collection has no image"},
        {"missing tileset field", [](LevelFiles& f) { f.map["tilesets"][0].erase("tilewidth"); },
         "level.tmj: tilesets[0]: missing field \"tilewidth\""},
        {"missing field in an external tileset", [](LevelFiles& f) { f.props.erase("tilecount"); },
         "props.tsj: missing field \"tilecount\""},
        {"wrong type", [](LevelFiles& f) { f.map["width"] = "5"; },
         "level.tmj: width: expected an integer, got a string"},
        {"zero size", [](LevelFiles& f) { f.map["width"] = 0; },
         "level.tmj: width: expected a positive integer, got 0"},
        {"wrong type for a list", [](LevelFiles& f) { f.map["tilesets"] = json::object(); },
         "level.tmj: tilesets: expected an array, got an object"},
        {"wrong type in a layer", [](LevelFiles& f) { ground(f)["visible"] = "yes"; },
         "level.tmj: layers[0].visible: expected a boolean, got a string"},
        {"wrong type in the data", [](LevelFiles& f) { ground(f)["data"][3] = "x"; },
         "level.tmj: layers[0] \"Ground\": data[3]: expected a tile id (an integer), got a string"},
        {"negative tile id", [](LevelFiles& f) { ground(f)["data"][3] = -1; },
         "level.tmj: layers[0] \"Ground\": data[3]: tile id -1 is outside 0 to 4294967295"},
        {"unknown layer name", [](LevelFiles&) {},
         "level.tmj: no tile layer named \"Walls\" (tile layers: \"Ground\", \"Vines\")", "Walls"},
        {"object layers cannot be picked", [](LevelFiles&) {}, "no tile layer named \"Spawns\"", "Spawns"},
        {"two layers of the name", [](LevelFiles& f) { f.map["layers"][2]["layers"][0]["name"] = "Ground"; },
         "level.tmj: 2 tile layers are named \"Ground\""},
        {"data size", [](LevelFiles& f) { ground(f)["data"].erase(0); },
         "level.tmj: layers[0] \"Ground\": data: has 19 entries, expected 20"},
        {"data size in an unpicked layer",
         [](LevelFiles& f) { f.map["layers"][2]["layers"][0]["data"] = json::array(); },
         "level.tmj: layers[2].layers[0] \"Vines\": data: has 0 entries, expected 20"},
        {"tile id past the last tileset", [](LevelFiles& f) { ground(f)["data"][1] = 9; },
         "level.tmj: layers[0] \"Ground\": data[1]: tile id 9 belongs to no tileset"},
        {"flipped tile id past the last tileset",
         [](LevelFiles& f) { ground(f)["data"][1] = 0x40000000u + 9; },
         "data[1]: tile id 9 belongs to no tileset"},
        {"tile id between tilesets", [](LevelFiles& f) { f.map["tilesets"][1]["firstgid"] = 6; },
         "level.tmj: layers[0] \"Ground\": data[4]: tile id 5 belongs to no tileset"},
        {"bad collider value",
         [](LevelFiles& f) { f.map["tilesets"][0]["tiles"][0]["properties"][0]["value"] = "solid"; },
         "level.tmj: tileset \"terrain\" tile 1: property \"collider\": \"solid\" is not one of \"none\", "
         "\"grid\", \"shape\""},
        {"bad collider value in an external tileset",
         [](LevelFiles& f) { f.props["tiles"][1]["properties"][0]["value"] = "Grid"; },
         "props.tsj: tileset \"props\" tile 2: property \"collider\": \"Grid\" is not one of"},
        {"collider of the wrong type",
         [](LevelFiles& f) {
             // Replaces the whole property, so that its declared type changes along with the
             // value. A false must not be taken for "none".
             f.map["tilesets"][0]["tiles"][0]["properties"][0] = {
                 {"name", "collider"}, {"type", "bool"}, {"value", false}};
         },
         "level.tmj: tileset \"terrain\" tile 1: property \"collider\": is a bool property; it must be a "
         "string"},
        {"collider as a number",
         [](LevelFiles& f) {
             // The number 0 is refused by its type as well, before its value could be read as "no
             // collider".
             f.map["tilesets"][0]["tiles"][0]["properties"][0] = {
                 {"name", "collider"}, {"type", "int"}, {"value", 0}};
         },
         "tileset \"terrain\" tile 1: property \"collider\": is a int property"},
        {"collider in another case",
         [](LevelFiles& f) { f.props["tiles"][1]["properties"][0]["name"] = "Collider"; },
         "props.tsj: tileset \"props\" tile 2: property \"Collider\": looks like a misspelt \"collider\""},
        {"misspelt collider",
         [](LevelFiles& f) { f.map["tilesets"][0]["tiles"][0]["properties"][0]["name"] = "colider"; },
         "tileset \"terrain\" tile 1: property \"colider\": looks like a misspelt \"collider\""},
        {"collider nested in a class",
         [](LevelFiles& f) {
             // The collider sits one level down, inside a class value, where it would have no
             // effect. The loader refuses it instead of leaving the tile solid without a word.
             f.map["tilesets"][0]["tiles"][0]["properties"][0] = {
                 {"name", "physics"}, {"type", "class"}, {"value", {{"collider", "none"}}}};
         },
         "tileset \"terrain\" tile 1: property \"physics\": holds a member \"collider\""},
        {"shape without shapes",
         [](LevelFiles& f) { f.map["tilesets"][0]["tiles"][0]["properties"][0]["value"] = "shape"; },
         "tileset \"terrain\" tile 1: property \"collider\": \"shape\" but the tile has no collision shapes"},
        {"ellipse as a collision shape",
         [](LevelFiles& f) {
             // This is terrain's tile id 3, which has no collider property, so shapes are checked
             // even on a tile that does not ask for them. The message counts shapes from 1.
             f.map["tilesets"][0]["tiles"][1]["objectgroup"] = {
                 {"objects", {{{"x", 0}, {"y", 0}, {"width", 8}, {"height", 8}, {"ellipse", true}}}}};
         },
         "tileset \"terrain\" tile 3: collision shape 1: only rectangles and polygons can collide"},
        {"tile property for a tile the tileset lacks",
         [](LevelFiles& f) { f.map["tilesets"][0]["tiles"][0]["id"] = 4; },
         "level.tmj: tilesets[0].tiles[0].id: tile 4 is not in this tileset of 4 tiles"},
        {"missing external tileset", [](LevelFiles& f) { f.map["tilesets"][1]["source"] = "sets/gone.tsj"; },
         "sets/gone.tsj: file not found"},
        {"missing XML tileset", [](LevelFiles& f) { f.map["tilesets"][1]["source"] = "sets/props.tsx"; },
         "sets/props.tsx: file not found"},
        {"overlapping tilesets", [](LevelFiles& f) { f.map["tilesets"][1]["firstgid"] = 3; },
         "level.tmj: tilesets[1].firstgid: tile ids from 3 overlap tileset \"terrain\" (ids 1 to 4)"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, so that one case's edit cannot leak into the next.
        LevelFiles files;
        c.change(files);
        // Both files are rewritten here, which also clears what the case before left on disk.
        const fs::path map = write(files);
        try {
            loadTiledMap(map, c.layer);
            // Unlike FAIL, this does not return, so the remaining cases still run.
            ADD_FAILURE() << "expected a TiledError";
        } catch (const TiledError& e) {
            // Still inside the scope of the trace, so a mismatch is printed together with the
            // case's description.
            EXPECT_PRED2(mentions, e.what(), c.fragment);
        }
    }
}

} // namespace
} // namespace hex
