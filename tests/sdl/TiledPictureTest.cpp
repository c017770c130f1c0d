// Tile layers drawn as Tiled's own renderer draws them: tests/tilemap/fixtures/flipped.tmx holds
// tile 1 in every flip (the anti-diagonal ones included), a hidden layer and a half-opaque
// parallax layer with an offset; tmxrasterizer (Tiled's command-line renderer) drew
// flipped_tmxrasterizer.png from it. At a view centred on the map's parallax origin (where
// Tiled draws parallax layers unshifted) our picture must match it pixel for pixel, within a
// rounding tolerance; moving the view then shifts the parallax layer by half as much as the rest.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include "platform/media/Camera.h"
#include "platform/sdl/Screenshot.h"
#include "platform/tilemap/TiledObjects.h"
#include "platform/tilemap/Tilemap.h"
#include "tests/sdl/SdlTestSupport.h"
#include "tests/support/TestScene.h"

namespace hex::test {
namespace {

const std::string kFixtures = HEXGUN_SOURCE_DIR "/tests/tilemap/fixtures/";
// tmxrasterizer draws the map's bounds grown by the far layer's offset (4, -2): 68 x 34 pixels
// from Tiled pixel (0, -2), one pixel per Tiled pixel.
constexpr glm::ivec2 kSize{68, 34};
// Channel values may differ by the rounding of a half-opaque blend.
constexpr int kTolerance = 2;

class TiledPicture : public ::testing::Test {
protected:
    void SetUp() override {
        useDummyDrivers();
        GameObject& eye = t.scene.createObject("Camera");
        camera = eye.AddComponent<Camera>();
        camera->size = 17.0f / 16.0f;
        camera->smoothTime = 0.0f;
        // The picture's centre, Tiled pixel (34, 15), in a map whose bottom-left corner is the origin.
        eye.transform().setPosition({34.0f / 16.0f, 2.0f - 15.0f / 16.0f, -10.0f});
        t.scene.awaken(eye);
        GameObject& level = t.scene.createObject("Level");
        auto* map = level.AddComponent<Tilemap>();
        map->map.path = kFixtures + "flipped.tmj";
        map->layer = "ground";
        t.scene.awaken(level);
        levelObject = &level;
    }

    TestScene t;
    Camera* camera = nullptr;
    GameObject* levelObject = nullptr;
};

sdl::SurfacePtr asArgb(SDL_Surface* s) {
    sdl::SurfacePtr converted(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0));
    SDL_FreeSurface(s);
    return converted;
}

TEST_F(TiledPicture, MatchesTiledsOwnRendererAtTheParallaxOrigin) {
    sdl::SurfacePtr reference = asArgb(IMG_Load((kFixtures + "flipped_tmxrasterizer.png").c_str()));
    ASSERT_TRUE(reference) << IMG_GetError();
    ASSERT_EQ(reference->w, kSize.x);
    ASSERT_EQ(reference->h, kSize.y);

    sdl::SurfacePtr drawn = sdl::renderOffscreen(t.scene, kSize);
    levelObject->SetActive(false);
    sdl::SurfacePtr backdrop = sdl::renderOffscreen(t.scene, kSize);

    int differing = 0;
    for (int y = 0; y < kSize.y; ++y)
        for (int x = 0; x < kSize.x; ++x) {
            // Tiled's picture is transparent where nothing is drawn: lay it over our backdrop.
            const SDL_Color r = colourAt(*reference, x, y);
            const SDL_Color b = colourAt(*backdrop, x, y);
            const SDL_Color d = colourAt(*drawn, x, y);
            const float a = static_cast<float>(r.a) / 255.0f;
            auto over = [&](Uint8 top, Uint8 below) { return top * a + below * (1.0f - a); };
            const bool same = std::abs(over(r.r, b.r) - d.r) <= kTolerance &&
                              std::abs(over(r.g, b.g) - d.g) <= kTolerance &&
                              std::abs(over(r.b, b.b) - d.b) <= kTolerance;
            if (!same && ++differing <= 5)
                ADD_FAILURE() << "pixel " << x << ", " << y << ": drawn " << int(d.r) << "," << int(d.g)
                              << "," << int(d.b) << " Tiled " << int(r.r) << "," << int(r.g) << ","
                              << int(r.b) << "," << int(r.a);
        }
    EXPECT_EQ(differing, 0);
    EXPECT_NE(pixelAt(*drawn, 2, 10), pixelAt(*backdrop, 2, 10)) << "the level was drawn at all";
}

TEST_F(TiledPicture, AParallaxLayerFollowsTheViewByOneMinusItsFactor) {
    // Row 1 shows only the far layer's tile (offset 2 pixels above the map, factor 0.5): the
    // first column where the level changes the picture is its left edge.
    auto farTileLeft = [&] {
        levelObject->SetActive(true);
        sdl::SurfacePtr drawn = sdl::renderOffscreen(t.scene, kSize);
        levelObject->SetActive(false);
        sdl::SurfacePtr backdrop = sdl::renderOffscreen(t.scene, kSize);
        for (int x = 0; x < kSize.x; ++x)
            if (pixelAt(*drawn, x, 1) != pixelAt(*backdrop, x, 1)) return x;
        return -1;
    };
    EXPECT_EQ(farTileLeft(), 52) << "cell 3 (48 pixels) and the layer's offset of 4";
    // One unit (16 pixels) to the right: the map slides 16 pixels left, the far layer 8.
    camera->transform().setPosition(camera->transform().position() + glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(farTileLeft(), 44);
}

// The grass tile plays its animation on game time: grass for 0.5 s, then the yellow tile for 0.25 s.
TEST_F(TiledPicture, AnimatedTilesFollowTheGameClock) {
    auto centreOfTopLeftTile = [&] { return colourAt(*sdl::renderOffscreen(t.scene, kSize), 8, 10); };
    EXPECT_EQ(centreOfTopLeftTile().g, 160) << "grass first";
    for (int i = 0; i < 32; ++i)
        t.scene.frame(1.0f / 64.0f);
    const SDL_Color later = centreOfTopLeftTile();
    EXPECT_EQ(later.r, 230);
    EXPECT_EQ(later.g, 200) << "the second frame after half a second";
    for (int i = 0; i < 16; ++i)
        t.scene.frame(1.0f / 64.0f);
    EXPECT_EQ(centreOfTopLeftTile().g, 160) << "and round again after the whole loop";
}

TEST_F(TiledPicture, TheMapsBackgroundColourFillsTheScreenBehindTheTiles) {
    GameObject& placed = t.scene.createObject("Objects");
    placed.AddComponent<TiledObjects>()->map.path = kFixtures + "objects.tmj"; // backgroundcolor #336699
    t.scene.awaken(placed);
    levelObject->SetActive(false);
    sdl::SurfacePtr drawn = sdl::renderOffscreen(t.scene, kSize);
    for (const glm::ivec2 p : {glm::ivec2(0, 0), glm::ivec2(40, 30)}) {
        const SDL_Color c = colourAt(*drawn, p.x, p.y);
        EXPECT_EQ(c.r, 0x33);
        EXPECT_EQ(c.g, 0x66);
        EXPECT_EQ(c.b, 0x99);
    }
}

} // namespace
} // namespace hex::test
