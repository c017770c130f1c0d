// How big a Tiled map may be, and what a big one costs: maps up to kMaxMapCells (sides up to
// kMaxMapSide) load, collide and are torn down whatever their shape (the outline goes to the
// physics world in one go, so a long band of chunks or a checkerboard of one loop per cell costs
// what its cells cost), and a larger map, or an infinite one whose tiles lie too far apart, is
// refused with its size before its layers are read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/physics/Physics2D.h"
#include "platform/tilemap/TiledError.h"
#include "platform/tilemap/TiledLoader.h"
#include "tests/physics/PhysicsScene.h"
#include "tests/support/TempDir.h"

namespace hex::test {
namespace {

using ::testing::HasSubstr;

enum class Fill { Solid, Checkerboard };

// A finite map with one tile layer "Ground", written as text: a JSON value of millions of cells
// would take longer to build than the map takes to load.
std::filesystem::path writeMap(const TempDir& dir, long width, long height, Fill fill) {
    std::string data;
    data.reserve(static_cast<std::size_t>(width * height * 2));
    for (long y = 0; y < height; ++y)
        for (long x = 0; x < width; ++x) {
            if (!data.empty()) data += ',';
            data += fill == Fill::Solid || (x + y) % 2 == 0 ? '1' : '0';
        }
    const std::string size =
        "\"width\": " + std::to_string(width) + ", \"height\": " + std::to_string(height);
    return dir.write("big.tmj",
                     R"({"type": "map", "orientation": "orthogonal", "infinite": false, )" + size +
                         R"(, "tilewidth": 16, "tileheight": 16, "tilesets": [{"firstgid": 1, "name": "t",
        "image": "t.png", "imagewidth": 16, "imageheight": 16, "tilewidth": 16, "tileheight": 16, "columns": 1,
        "tilecount": 1}], "layers": [{"type": "tilelayer", "name": "Ground", )" +
                         size + R"(, "data": [)" + data + "]}]}");
}

struct BigMap {
    const char* name;
    long width;
    long height;
    Fill fill;
    glm::vec2 probe; // a point above solid ground, far from the origin
};

class BigMaps : public ::testing::TestWithParam<BigMap> {};

TEST_P(BigMaps, LoadAndCollideToTheirFarEnd) {
    const BigMap& c = GetParam();
    TempDir dir;
    PhysicsScene t;
    Tilemap& map = t.tiles(writeMap(dir, c.width, c.height, c.fill).string());
    EXPECT_EQ(map.grid().width(), c.width);
    const RaycastHit2D hit = Physics2D::Raycast(t.scene, c.probe, {0.0f, -1.0f}, 2.0f, kAllLayers);
    ASSERT_TRUE(hit) << "the far end of the map collides";
    EXPECT_NEAR(hit.point.y, std::floor(c.probe.y), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BigMaps,
    ::testing::Values(BigMap{"OneSolidRowAsLongAsASideMayBe", 65536, 1, Fill::Solid, {65535.5f, 1.5f}},
                      BigMap{"SolidBandAtTheLimit", 65536, 64, Fill::Solid, {65535.5f, 64.5f}},
                      // Rows count up from the bottom: the top row's first cell is solid.
                      BigMap{"CheckerboardOf512By512", 512, 512, Fill::Checkerboard, {511.5f, 511.5f}},
                      BigMap{"SolidSquareAtTheLimit", 2048, 2048, Fill::Solid, {2047.5f, 2048.5f}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

struct TooBig {
    const char* name;
    std::string
        map; // inside {"type": "map", "orientation": "orthogonal", "tilewidth": 16, "tileheight": 16, ...}
    std::string fragment;
};

class OversizedMaps : public ::testing::TestWithParam<TooBig> {};

TEST_P(OversizedMaps, AreRefusedNamingTheirSize) {
    TempDir dir;
    const auto file = dir.write("big.tmj", R"({"type": "map", "orientation": "orthogonal", "tilewidth": 16,
        "tileheight": 16, "tilesets": [], )" + GetParam().map +
                                               "}");
    try {
        loadTiledMap(file, "Ground");
        FAIL() << "loaded";
    } catch (const TiledError& e) {
        EXPECT_THAT(e.what(), HasSubstr("big.tmj: "));
        EXPECT_THAT(e.what(), HasSubstr(GetParam().fragment));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OversizedMaps,
    ::testing::Values(
        TooBig{"OneRowOfFourMillionCells", R"("width": 4000000, "height": 1, "layers": [])",
               "width: a map of 4000000 x 1 cells is wider or taller than the 65536 cells a map's side may "
               "have"},
        TooBig{"OneColumnTooTall", R"("width": 1, "height": 65537, "layers": [])",
               "a map of 1 x 65537 cells is wider"},
        TooBig{"SquareJustPastTheLimit", R"("width": 2049, "height": 2048, "layers": [])",
               "width: a map of 2049 x 2048 cells is larger than the 4194304 cells a map may have"},
        TooBig{"SidesWhoseProductWrapsAnInt", R"("width": 65536, "height": 65536, "layers": [])",
               "a map of 65536 x 65536 cells is larger than the 4194304 cells"},
        TooBig{"InfiniteMapChunkPastTheLimit",
               R"("infinite": true, "layers": [{"type": "tilelayer", "name": "Ground", "chunks": [
                   {"x": 0, "y": 0, "width": 65536, "height": 65536, "data": []}]}])",
               "chunks[0].width: a chunk of 65536 x 65536 cells is larger than the 4194304 cells"},
        TooBig{
            "InfiniteMapTilesFarApart",
            R"("infinite": true, "tilesets": [{"firstgid": 1, "name": "t", "image": "t.png", "imagewidth": 16,
                   "imageheight": 16, "tilewidth": 16, "tileheight": 16, "columns": 1, "tilecount": 1}],
                   "layers": [{"type": "tilelayer", "name": "Ground", "chunks": [
                   {"x": -1000, "y": 0, "width": 1, "height": 1, "data": [1]},
                   {"x": 1000, "y": 3000, "width": 1, "height": 1, "data": [1]}]}])",
            "the box around the tiles of the infinite map of 2001 x 3001 cells is larger than the 4194304"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(OversizedMaps, AChunkBeyondReachIsRefusedAtItsPlace) {
    TempDir dir;
    // Its cells would lie past the largest int: sums of such places would wrap.
    const auto file = dir.write("far.tmj", R"({"type": "map", "orientation": "orthogonal", "tilewidth": 16,
        "tileheight": 16, "tilesets": [], "infinite": true, "layers": [{"type": "tilelayer", "name": "Ground",
        "chunks": [{"x": 2147483000, "y": 0, "width": 1000, "height": 1, "data": []}]}]})");
    try {
        loadTiledMap(file, "Ground");
        FAIL() << "loaded";
    } catch (const TiledError& e) {
        EXPECT_THAT(
            e.what(),
            HasSubstr("far.tmj: layers[0] \"Ground\": chunks[0].x: expected a cell within +-4194304"));
    }
}

} // namespace
} // namespace hex::test
