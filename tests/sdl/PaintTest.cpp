// What the painters put on screen for one thing at a time: image fills, sprite mirroring and
// sorting, rotated sprites and lines, drawn off-screen through a camera at the origin meant to
// show 8 world units on 400 x 400 pixels: the art is drawn 3 screen pixels per art pixel, so
// a unit is 48 pixels and the origin sits at (200, 200).
#include <gtest/gtest.h>

#include <limits>

#include "platform/media/Camera.h"
#include "platform/media/LineRenderer.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/sdl/Screenshot.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "tests/sdl/SdlTestSupport.h"
#include "tests/support/TestScene.h"

namespace hex::test {
namespace {

// Builds tiny scenes, draws each one off-screen and checks the resulting pixels, so a painter is
// judged by its picture and not by its internal state. A fixture owns the scene and its camera; a
// test adds objects, sets their fields, wakes them and then draws. Most checks draw twice with one
// thing changed in between and compare the pictures, which leaves the backdrop out of the result.
// Screen rows run downwards while world y runs up, so world (x, y) lands at pixel (200 + 48x, 200
// - 48y).
constexpr glm::ivec2 kSize{400, 400};
constexpr SDL_Color kRed{255, 0, 0, 255};

// Alpha is left out: two pixels that look alike on screen count as equal whatever their fourth
// byte holds.
bool sameColour(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// GoogleTest builds a new fixture for each test and each parameter, so no object left in the scene
// by one case can reach the next.
class Painting : public ::testing::Test {
protected:
    // The drivers are chosen before anything is drawn. The camera's fields are set before it is
    // woken, and a smoothing time of zero keeps an easing camera from shifting the pixel positions
    // the tests count on.
    void SetUp() override {
        useDummyDrivers();
        GameObject& eye = t.scene.createObject("Camera");
        Camera* camera = eye.AddComponent<Camera>();
        camera->size = 4.0f;
        camera->smoothTime = 0.0f;
        t.scene.awaken(eye);
    }
    // Position and frame are set before waking, so the object is complete when it starts. The
    // scene owns the object; the reference is for changing it between draws, and must not be used
    // once the object is destroyed.
    GameObject& sprite(const char* name, const std::string& frame, glm::vec3 at = glm::vec3(0.0f)) {
        GameObject& o = t.scene.createObject(name);
        o.transform().setPosition(at);
        o.AddComponent<SpriteRenderer>()->sprite = frame;
        t.scene.awaken(o);
        return o;
    }
    sdl::SurfacePtr draw() { return sdl::renderOffscreen(t.scene, kSize); }

    TestScene t;
};

struct FillCase {
    const char* name;
    FillDirection direction;
    float amount;
    std::vector<glm::ivec2> filled, empty; // screen points of the 200 x 200 image at 100..300
};

class ImageFill : public Painting, public ::testing::WithParamInterface<FillCase> {};

// The canvas's reference size equals the picture's, so one canvas unit is one pixel and the
// 200-unit image in the middle covers 100..300 both ways. The block is configured before the root
// is woken.
TEST_P(ImageFill, CutsTheImageFromItsStartingEdge) {
    const FillCase& c = GetParam();
    GameObject& ui = t.scene.createObject("UI");
    ui.AddComponent<Canvas>()->referenceSize = glm::vec2(kSize);
    GameObject& block = t.scene.createObject("Block", &ui.transform());
    Image* image = block.AddComponent<Image>();
    image->size = {200.0f, 200.0f};
    image->color = {1.0f, 0.0f, 0.0f, 1.0f};
    image->fillDirection = c.direction;
    image->setFillAmount(c.amount);
    t.scene.awaken(ui);
    const sdl::SurfacePtr picture = draw();
    // The probes stay a few pixels off each cut, so rounding at an edge cannot decide the result:
    // a half fill ends at x = 200 and is probed at 195 and 205.
    for (glm::ivec2 p : c.filled)
        EXPECT_TRUE(sameColour(colourAt(*picture, p.x, p.y), kRed)) << "filled at " << p.x << ", " << p.y;
    for (glm::ivec2 p : c.empty)
        EXPECT_FALSE(sameColour(colourAt(*picture, p.x, p.y), kRed)) << "empty at " << p.x << ", " << p.y;
}

// Horizontal fills grow from the left, vertical ones from the bottom: a quarter of 200 is 50
// pixels, rows 250..300, so 255 is red and 245 is not. Radial fills run clockwise from the top:
// one quarter is the upper right, and three quarters leave only the upper left empty.
INSTANTIATE_TEST_SUITE_P(
    Directions, ImageFill,
    ::testing::Values(
        FillCase{"Full", FillDirection::Horizontal, 1.0f, {{105, 105}, {295, 295}}, {{95, 200}, {305, 200}}},
        FillCase{"HorizontalHalf",
                 FillDirection::Horizontal,
                 0.5f,
                 {{105, 200}, {195, 200}},
                 {{205, 200}, {295, 200}}},
        FillCase{"VerticalQuarter",
                 FillDirection::Vertical,
                 0.25f,
                 {{200, 295}, {200, 255}},
                 {{200, 245}, {200, 105}}},
        FillCase{"RadialQuarter",
                 FillDirection::Radial,
                 0.25f,
                 {{250, 150}, {290, 110}},
                 {{250, 250}, {150, 250}, {150, 150}}},
        FillCase{"RadialThreeQuarters",
                 FillDirection::Radial,
                 0.75f,
                 {{250, 150}, {250, 250}, {150, 250}},
                 {{150, 150}}},
        FillCase{"Nothing", FillDirection::Horizontal, 0.0f, {}, {{200, 200}, {105, 105}}}),
    [](const auto& c) { return std::string(c.param.name); });

// Only the parent is marked as a touch control; the icon is a plain image beneath it, so its
// disappearance shows that hiding reaches the children. The icon covers 175..225, which leaves
// (120, 120) to show the red back alone.
TEST_F(Painting, TouchControlsTheCanvasHidesAreLeftOutWithTheirIcons) {
    GameObject& ui = t.scene.createObject("UI");
    Canvas* canvas = ui.AddComponent<Canvas>();
    canvas->referenceSize = glm::vec2(kSize);
    GameObject& control = t.scene.createObject("Jump", &ui.transform());
    Image* back = control.AddComponent<Image>();
    back->size = {200.0f, 200.0f};
    back->color = {1.0f, 0.0f, 0.0f, 1.0f};
    back->touchControl = true;
    GameObject& icon = t.scene.createObject("Icon", &control.transform());
    Image* mark = icon.AddComponent<Image>();
    mark->size = {50.0f, 50.0f};
    mark->color = {0.0f, 1.0f, 0.0f, 1.0f};
    t.scene.awaken(ui);
    const SDL_Color kGreen{0, 255, 0, 255};
    canvas->touchControlsShown = true;
    sdl::SurfacePtr picture = draw();
    EXPECT_TRUE(sameColour(colourAt(*picture, 120, 120), kRed));
    EXPECT_TRUE(sameColour(colourAt(*picture, 200, 200), kGreen));
    canvas->touchControlsShown = false;
    picture = draw();
    EXPECT_FALSE(sameColour(colourAt(*picture, 120, 120), kRed));
    EXPECT_FALSE(sameColour(colourAt(*picture, 200, 200), kGreen)) << "the icon goes with its control";
}

TEST_F(Painting, HalfTurnAboutYDrawsLikeFlipX) {
    GameObject& witch = sprite("Witch", "witch/idle0");
    const sdl::SurfacePtr facingRight = draw();
    witch.transform().setRotation(eulerDegrees(0.0f, 180.0f, 0.0f));
    const sdl::SurfacePtr turned = draw();
    // The turn is undone before flipX is set; with both in force the two mirrorings would cancel
    // and the witch would face right again.
    witch.transform().setRotation(eulerDegrees(0.0f, 0.0f, 0.0f));
    witch.GetComponent<SpriteRenderer>()->flipX = true;
    const sdl::SurfacePtr flipped = draw();
    const SDL_Rect all{0, 0, kSize.x, kSize.y};
    // The region is the whole picture, so the inside count is the count of all differing pixels.
    // This check must come first: a symmetric or missing sprite would let the equality below pass
    // without proving anything.
    EXPECT_GT(compare(*facingRight, *turned, all).inside, 0) << "turned away, the witch faces left";
    EXPECT_EQ(compare(*turned, *flipped, all).inside, 0);
    // Mirrored about the pivot's column (x = 200): the picture's left half is the other's right.
    const Difference d = compare(*facingRight, *turned, all);
    // Half a unit is 24 pixels, plus one for rounding, gives columns 175..225. The box ends at row
    // 200 because nothing may change below the feet.
    EXPECT_TRUE(within(d.bounds, {200 - 25, 0, 50, 200}))
        << show(d.bounds) << ": the witch is one unit wide, pivot on x = 200";
}

TEST_F(Painting, HigherSortingOrderDrawsOnTop) {
    struct Case {
        int redOrder, blueOrder;
        bool redOnTop;
    };
    // Neighbouring orders, both signs and the ends of the range: the painter sorts by one packed key.
    constexpr int kLowest = std::numeric_limits<int>::min(), kHighest = std::numeric_limits<int>::max();
    // The extreme pairs catch a key that wraps or loses bits: the difference between the highest
    // and lowest int does not fit in an int.
    for (const Case c :
         {Case{1, 0, true}, Case{0, 1, false}, Case{-3, -4, true}, Case{3, 2, true}, Case{-1, 1, false},
          Case{kHighest, kLowest, true}, Case{kLowest, kHighest - 1, false}}) {
        SCOPED_TRACE(std::to_string(c.redOrder) + " over " + std::to_string(c.blueOrder));
        // Created blue last, so creation order alone would put blue on top.
        GameObject& red = sprite("Red", "tiles/stone");
        GameObject& blue = sprite("Blue", "tiles/stone");
        red.GetComponent<SpriteRenderer>()->sortingOrder = c.redOrder;
        red.GetComponent<SpriteRenderer>()->color = {1.0f, 0.0f, 0.0f, 1.0f};
        blue.GetComponent<SpriteRenderer>()->sortingOrder = c.blueOrder;
        blue.GetComponent<SpriteRenderer>()->color = {0.0f, 0.0f, 1.0f, 1.0f};
        const sdl::SurfacePtr picture = draw();
        const SDL_Color centre = colourAt(*picture, 225, 175); // inside the tile: pivot at its bottom-left
        // The red tint removes the blue channel, so zero blue here means the red tile covers the
        // blue one.
        EXPECT_EQ(centre.b == 0, c.redOnTop) << int(centre.r) << " " << int(centre.g) << " " << int(centre.b);
        t.scene.destroy(red);
        t.scene.destroy(blue);
        // The zero-length frame lets the scene run after the removals without advancing time, so
        // the next case starts with only its own pair.
        t.scene.frame(0.0f);
    }
}

TEST_F(Painting, AFlashLaysItsColourOverTheSpritesOwnPixelsOnly) {
    GameObject& stone = sprite("Stone", "tiles/stone");
    SpriteRenderer& s = *stone.GetComponent<SpriteRenderer>();
    // Both samples are taken before the flash is set, as the references for the checks below.
    const SDL_Color plain = colourAt(*draw(), 225, 175); // inside the tile: pivot at its bottom-left
    const SDL_Color outside = colourAt(*draw(), 150, 100);
    s.flash = {1.0f, 0.0f, 1.0f, 1.0f};
    const sdl::SurfacePtr full = draw();
    EXPECT_TRUE(sameColour(colourAt(*full, 225, 175), SDL_Color{255, 0, 255, 255}))
        << "the silhouette in the flash's colour";
    EXPECT_TRUE(sameColour(colourAt(*full, 150, 100), outside)) << "nothing beyond the sprite";
    // The flash's alpha is its weight. At one half a channel of 100 becomes 50 in green, where the
    // flash has 0, and about 177 in red, where it has 255; the tolerance of 2 allows for rounding.
    s.flash.a = 0.5f;
    const SDL_Color half = colourAt(*draw(), 225, 175);
    EXPECT_NEAR(half.g, plain.g / 2, 2) << "half way from the picture to the flash";
    EXPECT_NEAR(half.r, (plain.r + 255) / 2, 2);
    s.flash.a = 0.0f;
    EXPECT_TRUE(sameColour(colourAt(*draw(), 225, 175), plain)) << "no flash, the picture as it is";
}

struct FlashPose {
    const char* name;
    float turnDegrees; // about z
    bool flipX;
};

class TurnedFlash : public Painting, public ::testing::WithParamInterface<FlashPose> {};

// Turned and mirrored sprites are copied from turned sheets; the flash's silhouette must be turned
// the same way, or it whitens pixels beside the sprite and leaves some of its own.
TEST_P(TurnedFlash, CoversExactlyTheSpritesPixels) {
    // Drawn before the witch exists, so that any pixel differing from it later belongs to her.
    const sdl::SurfacePtr empty = draw();
    GameObject& witch = sprite("Witch", "witch/idle0");
    witch.transform().setRotation(eulerDegrees(0.0f, 0.0f, GetParam().turnDegrees));
    SpriteRenderer& s = *witch.GetComponent<SpriteRenderer>();
    s.flipX = GetParam().flipX;
    const sdl::SurfacePtr plain = draw();
    s.flash = {1.0f, 0.0f, 1.0f, 1.0f};
    const sdl::SurfacePtr flashed = draw();
    constexpr SDL_Color kMagenta{255, 0, 255, 255};
    int covered = 0, spilled = 0, missed = 0;
    for (int y = 0; y < kSize.y; ++y)
        for (int x = 0; x < kSize.x; ++x) {
            // The sprite's silhouette is found from the picture itself. A sprite pixel of exactly
            // the backdrop's colour would count as outside it, so the frame has to contrast with
            // the backdrop.
            const bool sprite = !sameColour(colourAt(*plain, x, y), colourAt(*empty, x, y));
            const SDL_Color f = colourAt(*flashed, x, y);
            if (sprite) ++covered;
            if (sprite && !sameColour(f, kMagenta)) ++missed;
            if (!sprite && !sameColour(f, colourAt(*empty, x, y))) ++spilled;
        }
    // Without this, a sprite that was never drawn would pass both checks below.
    EXPECT_GT(covered, 0);
    EXPECT_EQ(spilled, 0) << "flash beside the sprite";
    EXPECT_EQ(missed, 0) << "sprite pixels the flash left";
}

// Mirroring and turning are tried apart and together, since a silhouette can be right for each
// alone and still wrong when their order matters.
INSTANTIATE_TEST_SUITE_P(Poses, TurnedFlash,
                         ::testing::Values(FlashPose{"Upright", 0.0f, false},
                                           FlashPose{"Mirrored", 0.0f, true},
                                           FlashPose{"QuarterTurn", 90.0f, false},
                                           FlashPose{"MirroredQuarterTurn", 90.0f, true},
                                           FlashPose{"HalfTurn", 180.0f, false}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(Painting, QuarterTurnLaysATallSpriteOnItsSide) {
    const sdl::SurfacePtr empty = draw();
    GameObject& witch = sprite("Witch", "witch/idle0");
    const sdl::SurfacePtr upright = draw();
    witch.transform().setRotation(eulerDegrees(0.0f, 0.0f, 90.0f));
    const sdl::SurfacePtr lying = draw();
    const SDL_Rect all{0, 0, kSize.x, kSize.y};
    const SDL_Rect standing = compare(*empty, *upright, all).bounds,
                   turned = compare(*empty, *lying, all).bounds;
    EXPECT_GT(standing.h, standing.w);
    EXPECT_GT(turned.w, turned.h) << show(turned);
    // The pivot stays on x = 200, so the body must lie to its left; two pixels are allowed for
    // rounding.
    EXPECT_LE(turned.x + turned.w, 202) << "turned counter-clockwise about the feet, the head points left";
}

TEST_F(Painting, LineRendererDrawsItsWidthBetweenItsPoints) {
    const sdl::SurfacePtr empty = draw();
    GameObject& trail = t.scene.createObject("Trail");
    trail.transform().setPosition({0.0f, 1.0f, 0.0f});
    LineRenderer* line = trail.AddComponent<LineRenderer>();
    line->points = {{-2.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}};
    line->width = 0.2f;
    line->color = {0.0f, 1.0f, 0.0f, 1.0f};
    t.scene.awaken(trail);
    const sdl::SurfacePtr drawn = draw();
    // From x = -2 to 2 at y = 1 (local points, moved by the object): pixels 104..296 at row 152,
    // about ten pixels thick, with a glow as wide again.
    const Difference d = compare(*empty, *drawn, {100, 145, 200, 10});
    // The bar alone fills about 192 columns by 8 rows of this region, or 1536 pixels, so passing
    // 1600 needs some of the glow as well.
    EXPECT_GT(d.inside, 200 * 8);
    EXPECT_TRUE(within(d.bounds, {90, 135, 220, 30})) << show(d.bounds);
    EXPECT_TRUE(sameColour(colourAt(*drawn, 200, 150), SDL_Color{0, 255, 0, 255}));
}

TEST_F(Painting, ThingsOnAMovingBodyAreDrawnWhereTheBodyIsBetweenSteps) {
    t.scene.addSystem(std::make_unique<Physics2D>(t.scene.settings()));
    GameObject& box = t.scene.createObject("Box");
    Rigidbody2D* body = box.AddComponent<Rigidbody2D>();
    // Without gravity the body moves only along x, so the blend can be checked on one axis.
    body->gravityScale = 0.0f;
    body->velocity = {10.0f, 0.0f};
    box.AddComponent<BoxCollider2D>();
    GameObject& look = t.scene.createObject("Look", &box.transform());
    look.transform().setLocalPosition({0.5f, 0.0f, 0.0f});
    look.AddComponent<SpriteRenderer>()->sprite = "witch/idle0";
    t.scene.awaken(box);
    for (int i = 0; i < 3; ++i)
        t.scene.frame(0.02f);
    t.scene.frame(0.01f); // half way to the next step
    const sdl::SurfacePtr moving = draw();
    const glm::vec2 drawn = body->drawnPose(t.scene.stepProgress()).position;
    // At 10 units a second a 0.02 s step covers 0.2, so half a step is 0.1 units, nearly 5 pixels:
    // enough to show if the painter used the body's stepped position. It is asserted because the
    // second picture is built from this pose.
    ASSERT_NEAR(drawn.x, box.transform().position().x - 0.1f, 1e-4f) << "half a step behind";
    // Hides the moving sprite along with its parent, leaving the still one alone in the second
    // picture.
    box.SetActive(false);
    sprite("Still", "witch/idle0", {drawn.x + 0.5f, drawn.y, 0.0f});
    const sdl::SurfacePtr still = draw();
    const Difference d = compare(*moving, *still, {0, 0, kSize.x, kSize.y});
    EXPECT_EQ(d.inside, 0) << "drawn at the blend, child offset kept: " << show(d.bounds);
}

TEST_F(Painting, DebugOverlayOutlinesColliders) {
    t.scene.addSystem(std::make_unique<Physics2D>(t.scene.settings()));
    GameObject& crate = t.scene.createObject("Crate");
    crate.AddComponent<BoxCollider2D>()->size = {2.0f, 1.0f};
    GameObject& ball = t.scene.createObject("Ball");
    ball.transform().setPosition({-2.0f, -2.0f, 0.0f});
    CircleCollider2D* circle = ball.AddComponent<CircleCollider2D>();
    circle->radius = 1.0f;
    circle->isTrigger = true;
    t.scene.awaken(crate);
    t.scene.awaken(ball);
    const sdl::SurfacePtr plain = draw();
    sdl::OverlayState overlay;
    overlay.debug = true;
    // No frame runs between the two draws, so the overlay is the only thing that can change a
    // pixel.
    const sdl::SurfacePtr debug = sdl::renderOffscreen(t.scene, kSize, overlay);
    auto changed = [&](int x, int y) { return pixelAt(*plain, x, y) != pixelAt(*debug, x, y); };
    // The box spans pixels 152..248 x 176..224; the circle is centred on (104, 296), 48 across.
    EXPECT_TRUE(changed(152, 200));
    EXPECT_TRUE(changed(200, 176));
    EXPECT_TRUE(changed(247, 223));
    // The centres of both shapes must stay as they were: the overlay draws outlines and does not
    // fill them.
    EXPECT_FALSE(changed(200, 200));
    // A radius of 1 is 48 pixels, so the circle's right edge is at column 104 + 48 = 152 and its
    // top near row 296 - 48 = 248. Being a trigger does not keep it from being outlined.
    EXPECT_TRUE(changed(152, 296));
    EXPECT_TRUE(changed(104, 247));
    EXPECT_FALSE(changed(104, 296));
    EXPECT_FALSE(changed(300, 300)) << "nothing where there is no collider";
}

} // namespace
} // namespace hex::test
