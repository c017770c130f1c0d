// An image tileset's columns and tile count must fit its image as Tiled cuts it (tiles of
// tilewidth x tileheight after the margin, spacing apart): a tileset that claims more is refused
// naming the tileset file and the count, in a map's own tileset and in an external .tsx alike.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/tilemap/TiledError.h"
#include "platform/tilemap/TiledLoader.h"
#include "tests/support/TempDir.h"

namespace hex::test {
namespace {

using ::testing::HasSubstr;

// The numbers of one tileset, in pixels except for the two counts. Tiles are square here, and
// columns and tileCount are what the tileset claims, not what the image holds.
struct Cut {
    int imageWidth;
    int imageHeight;
    int tileSize;
    int columns;
    int tileCount;
    int margin;
    int spacing;
};

// Returns the fields without braces, so that writeMap can put them after firstgid in the same
// object. The image t.png is never written: its size is known only from imagewidth and
// imageheight.
std::string tilesetFields(const Cut& c) {
    return R"("name": "t", "image": "t.png", "imagewidth": )" + std::to_string(c.imageWidth) +
           R"(, "imageheight": )" + std::to_string(c.imageHeight) + R"(, "tilewidth": )" +
           std::to_string(c.tileSize) + R"(, "tileheight": )" + std::to_string(c.tileSize) +
           R"(, "columns": )" + std::to_string(c.columns) + R"(, "tilecount": )" +
           std::to_string(c.tileCount) + R"(, "margin": )" + std::to_string(c.margin) + R"(, "spacing": )" +
           std::to_string(c.spacing);
}

// The map around the tileset is one cell holding tile 1, the tileset's first, so the cut is all
// that varies between cases.
std::filesystem::path writeMap(const TempDir& dir, const Cut& c) {
    return dir.write("level.tmj",
                     R"({"type": "map", "orientation": "orthogonal", "infinite": false, "width": 1,
        "height": 1, "tilewidth": 16, "tileheight": 16, "tilesets": [{"firstgid": 1, )" +
                         tilesetFields(c) + R"(}], "layers": [{"type": "tilelayer", "name": "Ground",
        "width": 1, "height": 1, "data": [1]}]})");
}

struct Fitting {
    const char* name;
    Cut cut;
};

class TilesetsThatFit : public ::testing::TestWithParam<Fitting> {};

TEST_P(TilesetsThatFit, Load) {
    TempDir dir;
    const TiledMap map = loadTiledMap(writeMap(dir, GetParam().cut), "Ground");
    EXPECT_EQ(map.tilesets.at(0).tileCount, GetParam().cut.tileCount);
}

// With a margin of 2 and a spacing of 1, two columns need 2 + 16 + 1 + 16 = 35 pixels: no margin
// or spacing is asked for after the last tile. Five tiles in 4 columns make 2 rows, the second
// partly used, and claiming 2 columns where 4 would fit is allowed.
INSTANTIATE_TEST_SUITE_P(
    Cases, TilesetsThatFit,
    ::testing::Values(Fitting{"Exactly", {64, 32, 16, 4, 8, 0, 0}},
                      Fitting{"WithMarginAndSpacing", {2 + 16 + 1 + 16, 2 + 16, 16, 2, 2, 2, 1}},
                      Fitting{"LastRowPartlyUsed", {64, 32, 16, 4, 5, 0, 0}},
                      Fitting{"FewerColumnsThanTheImageHolds", {64, 16, 16, 2, 2, 0, 0}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The fragment is the part of the message that shows the count, and may leave out the rest.
struct Overflowing {
    const char* name;
    Cut cut;
    std::string fragment;
};

class TilesetsThatDoNotFit : public ::testing::TestWithParam<Overflowing> {};

TEST_P(TilesetsThatDoNotFit, AreRefusedNamingTheCount) {
    TempDir dir;
    try {
        loadTiledMap(writeMap(dir, GetParam().cut), "Ground");
        FAIL() << "loaded";
    } catch (const TiledError& e) {
        EXPECT_THAT(e.what(), HasSubstr("level.tmj: tilesets[0]."));
        EXPECT_THAT(e.what(), HasSubstr(GetParam().fragment));
    }
}

// The number in brackets is how many columns do fit. Two tiles with a spacing of 1 need 16 + 1 +
// 16 = 33 pixels, so a width of 32 holds one; a margin of 4 leaves 12 of 16 pixels, so none fits.
// Rows are rounded up: 9 tiles in 4 columns make 3. The largest 32-bit int as tile count gives as
// many rows, whose height in pixels would overflow an int, yet it must still be refused with the
// right number.
INSTANTIATE_TEST_SUITE_P(
    Cases, TilesetsThatDoNotFit,
    ::testing::Values(
        Overflowing{"MoreColumnsThanTheWidthHolds",
                    {64, 32, 16, 5, 5, 0, 0},
                    "columns: 5 columns of 16 pixels do not fit the image's width of 64 pixels (4 do)"},
        Overflowing{"MoreTilesThanTheRowsHold",
                    {64, 32, 16, 4, 9, 0, 0},
                    "tilecount: 9 tiles in 4 columns make 3 rows of 16 pixels; the image's height of 32 "
                    "pixels holds 2"},
        Overflowing{"TileLargerThanTheImage", {8, 8, 16, 1, 1, 0, 0}, "columns: 1 columns of 16 pixels"},
        Overflowing{"SpacingPushesTheLastColumnOut", {32, 16, 16, 2, 2, 0, 1}, "(1 do)"},
        Overflowing{"MarginEatsTheImage", {16, 16, 16, 1, 1, 4, 0}, "(0 do)"},
        Overflowing{"CountBeyondAnyImage", {16, 16, 16, 1, 2147483647, 0, 0}, "make 2147483647 rows"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Eight tiles in 4 columns need 2 rows, or 32 pixels, and the image is 16 high. The columns
// themselves fit, as 4 * 16 = 64, so the fault is in the tile count.
TEST(TilesetsThatDoNotFit, AreRefusedInAnExternalTsxFile) {
    TempDir dir;
    dir.write("t.tsx", R"(<?xml version="1.0" encoding="UTF-8"?>
<tileset name="t" tilewidth="16" tileheight="16" tilecount="8" columns="4">
 <image source="t.png" width="64" height="16"/>
</tileset>)");
    const auto map = dir.write("level.tmx", R"(<?xml version="1.0" encoding="UTF-8"?>
<map orientation="orthogonal" width="1" height="1" tilewidth="16" tileheight="16" infinite="0">
 <tileset firstgid="1" source="t.tsx"/>
 <layer name="Ground" width="1" height="1"><data encoding="csv">1</data></layer>
</map>)");
    try {
        loadTiledMap(map, "Ground");
        FAIL() << "loaded";
    } catch (const TiledError& e) {
        // The message names the tileset's own file, not the map that refers to it.
        EXPECT_THAT(e.what(), HasSubstr("t.tsx: "));
        EXPECT_THAT(e.what(), HasSubstr("tilecount: 8 tiles in 4 columns make 2 rows"));
    }
}

} // namespace
} // namespace hex::test
