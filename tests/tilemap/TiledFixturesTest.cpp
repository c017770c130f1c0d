// Maps as the Tiled editor writes them (tests/tilemap/fixtures: the TMX sources and Tiled's own
// JSON exports of them): every tile layer format, an infinite map with chunks at negative
// coordinates, XML tilesets, an image collection, flip bits, and the sandbox level re-exported.
#include "platform/tilemap/TiledLoader.h"

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

#include <filesystem>
#include <string>
#include <vector>

namespace hex {
namespace {

namespace fs = std::filesystem;

// The name is taken with its extension, so a test chooses between the JSON and the XML form of the
// same map by the file it names.
fs::path fixture(const std::string& name) {
    return fs::path(HEXGUN_SOURCE_DIR) / "tests" / "tilemap" / "fixtures" / name;
}

// The map every encoding fixture holds, top row first: a slope (3) top right, a flower (4,
// decoration) and a half tile (2) on the row above the floor, a floor of plain tiles (1).
const std::vector<TileId> kEncodedRows[] = {
    {0, 0, 0, 0, 0, 3}, {0, 0, 0, 0, 0, 0}, {0, 4, 0, 0, 2, 0}, {1, 1, 1, 1, 1, 1}};

// The parameter is a fixture's file name. Every file in the list has to decode to kEncodedRows,
// whatever its layer encoding and container.
class EveryLayerFormat : public testing::TestWithParam<const char*> {};

// Tiled counts rows from the top and the grid counts from the bottom, so Tiled row r is compared
// with grid y 3 - r. The slope in row 0, column 5 must come out at grid cell (5, 3), and the floor
// in row 3 at y 0.
TEST_P(EveryLayerFormat, LoadsTheSameGrid) {
    const TiledMap map = loadTiledMap(fixture(GetParam()), "ground");
    // The sizes are asserted, not just expected, because the loops below read a fixed 6 x 4 cells.
    ASSERT_EQ(map.width, 6);
    ASSERT_EQ(map.height, 4);
    for (int row = 0; row < 4; ++row)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(map.grid.getTile({x, 3 - row}), kEncodedRows[row][static_cast<std::size_t>(x)])
                << "Tiled cell " << x << ", " << row;
    // The corner is the grid's bottom-left corner in Tiled's cells, where y grows downwards. For a
    // finite map that is x 0 and y equal to the height, here 4.
    EXPECT_EQ(map.tiledCorner, glm::ivec2(0, 4));
}

INSTANTIATE_TEST_SUITE_P(TiledExports, EveryLayerFormat,
                         testing::Values("encoding_csv.tmj", "encoding_base64.tmj", "encoding_zlib.tmj",
                                         "encoding_gzip.tmj", "encoding_zstd.tmj", "encoding_csv.tmx",
                                         "encoding_base64.tmx", "encoding_zlib.tmx", "encoding_gzip.tmx",
                                         "encoding_zstd.tmx"),
                         [](const testing::TestParamInfo<const char*>& param) {
                             // A gtest parameter name may hold only letters, digits and
                             // underscores, so the dot has to go. "encoding_csv.tmj" becomes
                             // "encoding_csv_tmj", which still differs from "encoding_csv_tmx";
                             // two equal names would be refused.
                             std::string name = param.param;
                             for (char& c : name)
                                 if (c == '.') c = '_';
                             return name;
                         });

TEST(TiledFixtures, AnXmlTilesetGivesItsImageAndColliders) {
    const TiledMap map = loadTiledMap(fixture("encoding_csv.tmj"), "ground");
    // A fatal check, since the next line indexes the list.
    ASSERT_EQ(map.tilesets.size(), 1u);
    const TiledTileset& tiles = map.tilesets[0];
    EXPECT_EQ(tiles.name, "tiles");
    // The image path stays relative to the map's folder; it is not turned into a full path.
    EXPECT_EQ(tiles.image, fs::path("tiles.png"));
    EXPECT_EQ(tiles.imageWidth, 64);
    EXPECT_EQ(tiles.columns, 4);
    EXPECT_EQ(tiles.tileCount, 4);
    // Cell (0, 0) is floor tile 1. Cell (1, 1) is Tiled row 2, column 1, since 3 - 2 = 1, and
    // holds the flower, tile 4.
    EXPECT_TRUE(map.grid.isSolid({0, 0}));
    EXPECT_FALSE(map.grid.isSolid({1, 1})) << "the flower's collider is none";
}

// Chunks at (0, -16), (-16, 0) and (0, 0): tiles at Tiled cells (-3, 2), (0..4, 5) and (2, -1).
TEST(TiledFixtures, AnInfiniteMapBecomesTheBoxAroundItsTiles) {
    for (const char* file : {"infinite.tmj", "infinite.tmx"}) {
        SCOPED_TRACE(file);
        const TiledMap map = loadTiledMap(fixture(file), "ground");
        // The tiles span columns -3 to 4, which is 8, and rows -1 to 5, which is 7. Empty parts of
        // the chunks do not count.
        EXPECT_EQ(map.width, 8);
        EXPECT_EQ(map.height, 7);
        // The y is 6 and not 5 because the corner is the lower edge of row 5. A Tiled cell (x, y)
        // therefore lands at grid cell (x + 3, 5 - y).
        EXPECT_EQ(map.tiledCorner, glm::ivec2(-3, 6)) << "Tiled cell (-3, 5) is the grid's cell (0, 0)";
        // Tiled cell (-3, 2) becomes (-3 + 3, 5 - 2) = (0, 3).
        EXPECT_EQ(map.grid.getTile({0, 3}), 2u);
        for (int x = 3; x <= 7; ++x)
            EXPECT_EQ(map.grid.getTile({x, 0}), 1u) << x;
        // Tiled cell (2, -1) becomes (2 + 3, 5 + 1) = (5, 6), the top row of the box.
        EXPECT_EQ(map.grid.getTile({5, 6}), 4u) << "the tile above the map's top edge";
        EXPECT_EQ(map.grid.getTile({1, 1}), 0u);
        // The corner asked for on its own must agree with the one from a full load, or things
        // placed by it would stand shifted against the grid.
        EXPECT_EQ(tiledGridCorner(fixture(file)), map.tiledCorner);
    }
}

TEST(TiledFixtures, AnImageCollectionGivesEachTileItsImage) {
    const TiledMap map = loadTiledMap(fixture("collection.tmj"), "ground");
    ASSERT_EQ(map.tilesets.size(), 2u);
    const TiledTileset& props = map.tilesets[1];
    // A tile's id in the map is firstGid plus its id within the tileset: the crate is 5 + 0 = 5
    // and the tree is 5 + 3 = 8, as the grid checks below expect.
    EXPECT_EQ(props.firstGid, 5u);
    // A collection has no shared sheet, so an empty image here tells it apart from a tileset cut
    // out of one picture.
    EXPECT_TRUE(props.image.empty());
    ASSERT_EQ(props.tileImages.size(), 2u);
    EXPECT_EQ(props.tileImages[0].id, 0);
    EXPECT_EQ(props.tileImages[0].image, fs::path("crate.png"));
    // The position in tileImages is therefore not the tile's id; look an image up by its id field.
    EXPECT_EQ(props.tileImages[1].id, 3) << "ids of a collection may have gaps";
    EXPECT_EQ(props.tileImages[1].image, fs::path("tree.png"));
    EXPECT_EQ(props.tileImages[1].width, 32);
    EXPECT_EQ(props.tileImages[1].height, 48);
    EXPECT_EQ(map.grid.getTile({0, 1}), 5u);
    EXPECT_TRUE(map.grid.isSolid({0, 1}));
    EXPECT_EQ(map.grid.getTile({2, 1}), 8u);
    EXPECT_FALSE(map.grid.isSolid({2, 1})) << "the tree's collider is none";
}

TEST(TiledFixtures, FlippedTilesCollideAsThemselvesAndKeepTheirFlipsForDrawing) {
    const TiledMap map = loadTiledMap(fixture("flipped.tmj"), "ground");
    // Top row: tile 1 flipped horizontally, vertically, anti-diagonally, both ways.
    EXPECT_EQ(map.grid.getTile({0, 1}), 1u);
    EXPECT_EQ(map.grid.getTile({3, 1}), 1u);
    const TiledLayer& ground = map.layers[0];
    // Flips are stored row by row from the bottom, like the grid, on a map 4 cells wide.
    // flipsAt(0, 1) reads index 4, the first cell of the upper row.
    const auto flipsAt = [&](int x, int y) { return ground.flips[static_cast<std::size_t>(y * 4 + x)]; };
    EXPECT_EQ(flipsAt(0, 1), TileFlipHorizontal);
    EXPECT_EQ(flipsAt(1, 1), TileFlipVertical);
    EXPECT_EQ(flipsAt(2, 1), TileFlipDiagonal);
    EXPECT_EQ(flipsAt(3, 1), TileFlipHorizontal | TileFlipVertical);
    // The two mixed cases of the lower row are Tiled's quarter turns: the diagonal flip with a
    // horizontal one turns a tile clockwise, with a vertical one counter-clockwise.
    EXPECT_EQ(flipsAt(0, 0), TileFlipHorizontal | TileFlipDiagonal);
    EXPECT_EQ(flipsAt(1, 0), TileFlipVertical | TileFlipDiagonal);
    EXPECT_EQ(flipsAt(2, 0), 0);
    EXPECT_FALSE(map.layers[1].visible);
}

TEST(TiledFixtures, LayersKeepHowTiledDrawsThem) {
    const TiledMap map = loadTiledMap(fixture("flipped.tmj"), "ground");
    ASSERT_EQ(map.layers.size(), 3u);
    const TiledLayer& far = map.layers[2];
    // Exact comparison is fine here, since 0.5 has an exact float value.
    EXPECT_EQ(far.opacity, 0.5f);
    EXPECT_EQ(far.parallax, glm::vec2(0.5f, 1.0f));
    EXPECT_EQ(far.offset, glm::vec2(4.0f, -2.0f));
    EXPECT_EQ(map.layers[0].opacity, 1.0f);
    EXPECT_EQ(map.layers[0].parallax, glm::vec2(1.0f));

    // Animations are keyed by the tile's id within its tileset, so 0 is a real tile here, while 0
    // in a layer means an empty cell. The frames' tileId counts the same way.
    const auto& animations = map.tilesets[0].animations;
    ASSERT_EQ(animations.count(0), 1u) << "the grass tile is animated";
    ASSERT_EQ(animations.at(0).size(), 2u);
    EXPECT_EQ(animations.at(0)[1].tileId, 3);
    EXPECT_EQ(animations.at(0)[1].durationMs, 250);
}

// XML holds every attribute as text; a name of digits is still a name, not a number.
TEST(TiledFixtures, AnXmlLayerNamedWithDigitsKeepsItsName) {
    // The map is written to a temporary folder, so it names its tileset by the fixture's path
    // instead of one relative to itself.
    test::TempDir dir;
    const fs::path map = dir.write("digits.tmx", R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" renderorder="right-down" width="2" height="1" tilewidth="16"
     tileheight="16" infinite="0">
 <tileset firstgid="1" source=")" + fixture("tiles.tsx").string() +
                                                     R"("/>
 <layer id="1" name="2" width="2" height="1"><data encoding="csv">1,0</data></layer>
</map>)");
    // The layer is both stored and looked up as the text "2". Reading the attribute as a number
    // would make this lookup or the name check fail.
    const TiledMap loaded = loadTiledMap(map, "2");
    EXPECT_EQ(loaded.layers[0].name, "2");
    EXPECT_EQ(loaded.grid.getTile({0, 0}), 1u);
}

// The sandbox level, opened in Tiled and exported again, must not move a single tile.
TEST(TiledFixtures, TheSandboxLevelReExportedByTiledLoadsToTheSameGrid) {
    // The original is the level under scene/, not a copy, so moving a tile there makes this test
    // fail until the fixture is exported again.
    const fs::path original = fs::path(HEXGUN_SOURCE_DIR) / "scene" / "levels" / "sandbox.tmj";
    const TiledMap before = loadTiledMap(original, "ground");
    const TiledMap after = loadTiledMap(fixture("sandbox_reexport.tmj"), "ground");
    // Equal sizes come first, so that the loops compare the same cells in both grids.
    ASSERT_EQ(after.width, before.width);
    ASSERT_EQ(after.height, before.height);
    // The assertion inside stops at the first differing cell and prints it, instead of reporting
    // every cell of a shifted level.
    for (int y = 0; y < before.height; ++y)
        for (int x = 0; x < before.width; ++x)
            ASSERT_EQ(after.grid.getTile({x, y}), before.grid.getTile({x, y})) << x << ", " << y;
}

} // namespace
} // namespace hex
