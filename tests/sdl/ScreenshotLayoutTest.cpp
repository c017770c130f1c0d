// The sandbox scene drawn off-screen: each element the layout places (the character, the floor
// under it, the health bar, the level label, the three sticks) must show up where the camera and
// canvas math put it, on screens of several shapes. Each element is found by drawing the scene
// with and without it: the pixels that change must cover the expected place and stay inside it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "platform/media/Camera.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/sdl/ScreenFit.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlLibraries.h"
#include "platform/sdl/WorldView.h"
#include "platform/tilemap/Tilemap.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/TouchStick.h"
#include "tests/sdl/SdlTestSupport.h"
#include "tests/support/TempDir.h"

namespace hex::test {
namespace {

struct ScreenCase {
    const char* name;
    glm::ivec2 size;
};

class SandboxPicture : public ::testing::TestWithParam<ScreenCase> {
protected:
    void SetUp() override {
        useDummyDrivers();
        SceneLoader loader(gameTypes());
        scene = startScene(
            loader.loadScene(std::filesystem::path(HEXGUN_SOURCE_DIR) / "scene" / "sandbox.json"), 1);
        // Laid out for the screen as a window run does before every frame, then long enough for
        // the character to land and the camera to settle on it.
        size = GetParam().size;
        sdl::fitToScreen(*scene, glm::vec2(size));
        for (int i = 0; i < 90; ++i)
            scene->frame(1.0f / 60.0f);
        full = sdl::renderOffscreen(*scene, size);
        camera = sdl::activeCamera(*scene);
        ASSERT_NE(camera, nullptr) << "the sandbox watches the level through a Camera";
        canvas = find<Canvas>("/UI");
    }

    template <class T> T* find(const char* path) {
        GameObject* o = scene->findPath(path);
        EXPECT_NE(o, nullptr) << path;
        T* c = o ? o->GetComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << path << " has no " << T::type().name;
        return c;
    }

    // The picture with `hide` applied, then undone.
    Difference without(const std::function<void()>& hide, const std::function<void()>& show,
                       const SDL_Rect& expected) {
        hide();
        const sdl::SurfacePtr picture = sdl::renderOffscreen(*scene, size);
        show();
        return compare(*full, *picture, expected);
    }

    // A world rectangle through the camera's own mapping.
    SDL_Rect onScreen(glm::vec2 worldMin, glm::vec2 worldMax) const {
        const glm::vec2 a = camera->worldToScreen(worldMin, glm::vec2(size)),
                        b = camera->worldToScreen(worldMax, glm::vec2(size));
        const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
        return {static_cast<int>(std::floor(lo.x)), static_cast<int>(std::floor(lo.y)),
                static_cast<int>(std::ceil(hi.x - lo.x)), static_cast<int>(std::ceil(hi.y - lo.y))};
    }

    // A widget directly under the canvas, from its layout fields: the point `anchor` of the
    // canvas plus the offset, less `pivot` of its size; canvas units are y up, scaled to fit the
    // 1280x720 reference into the screen, but never below the canvas's least scale.
    SDL_Rect laidOut(glm::vec2 anchor, glm::vec2 offset, glm::vec2 pivot, glm::vec2 widgetSize) const {
        const float scale =
            std::max(std::min(static_cast<float>(size.x) / 1280.0f, static_cast<float>(size.y) / 720.0f),
                     Canvas::kMinScale);
        const glm::vec2 canvasSize = glm::vec2(size) / scale;
        const glm::vec2 min = anchor * canvasSize + offset - pivot * widgetSize;
        return {static_cast<int>(std::round(min.x * scale)),
                static_cast<int>(std::round(static_cast<float>(size.y) - (min.y + widgetSize.y) * scale)),
                static_cast<int>(std::round(widgetSize.x * scale)),
                static_cast<int>(std::round(widgetSize.y * scale))};
    }

    std::unique_ptr<Scene> scene;
    glm::ivec2 size{0};
    sdl::SurfacePtr full;
    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
};

TEST_P(SandboxPicture, CharacterStandsWhereTheCameraShowsIt) {
    GameObject* sprite = scene->findPath("/Player/Sprite");
    ASSERT_NE(sprite, nullptr);
    SpriteRenderer* body = sprite->GetComponent<SpriteRenderer>();
    ASSERT_NE(body, nullptr);
    // The witch's frames are 16 x 24 sheet pixels at 16 a unit, the pivot under her feet.
    const glm::vec2 feet(sprite->transform().position());
    const SDL_Rect expected = onScreen(feet - glm::vec2(0.5f, 0.0f), feet + glm::vec2(0.5f, 1.5f));
    const Color shown = body->color;
    const Difference d = without([&] { body->color.a = 0.0f; }, [&] { body->color = shown; }, expected);
    SCOPED_TRACE("expected " + show(expected) + ", changed " + show(d.bounds));
    EXPECT_GT(d.inside, expected.w * expected.h / 4);
    EXPECT_TRUE(within(d.bounds, grown(expected, 2)));
}

TEST_P(SandboxPicture, FloorTilesLieUnderTheCharacter) {
    Tilemap* level = find<Tilemap>("/Level");
    ASSERT_NE(level, nullptr);
    glm::ivec2 cell = level->WorldToCell(scene->findPath("/Player")->transform().position());
    while (cell.y > 0 && !level->HasTile(cell))
        --cell.y;
    ASSERT_TRUE(level->HasTile(cell)) << "no floor under the character";
    const SDL_Rect tile =
        onScreen(glm::vec2(level->CellToWorld(cell)), glm::vec2(level->CellToWorld(cell + glm::ivec2(1))));
    // Three cells above the floor the sky shows: no tile of any layer there.
    const glm::ivec2 air = cell + glm::ivec2(0, 3);
    const SDL_Rect sky =
        onScreen(glm::vec2(level->CellToWorld(air)), glm::vec2(level->CellToWorld(air + glm::ivec2(1))));
    GameObject& object = level->gameObject();
    level->gameObject().SetActive(false);
    const sdl::SurfacePtr bare = sdl::renderOffscreen(*scene, size);
    object.SetActive(true);
    SCOPED_TRACE("tile " + show(tile));
    EXPECT_GT(compare(*full, *bare, tile).inside, tile.w * tile.h / 2);
    EXPECT_EQ(compare(*full, *bare, sky).inside, 0);
}

TEST_P(SandboxPicture, HealthBarSitsInTheTopLeftCorner) {
    Image* back = find<Image>("/UI/HealthBar/Back");
    Image* fill = find<Image>("/UI/HealthBar/Fill");
    ASSERT_TRUE(back && fill);
    const SDL_Rect expected = laidOut({0, 1}, {24, -20}, {0, 1}, {300, 26});
    const Color a = back->color, b = fill->color;
    const Difference d = without([&] { back->color.a = fill->color.a = 0.0f; },
                                 [&] { back->color = a, fill->color = b; }, expected);
    SCOPED_TRACE("expected " + show(expected) + ", changed " + show(d.bounds));
    EXPECT_GT(d.inside, expected.w * expected.h / 3);
    EXPECT_TRUE(within(d.bounds, grown(expected, 1)));
}

TEST_P(SandboxPicture, LevelLabelIsDrawnInItsBox) {
    Text* label = find<Text>("/UI/LevelLabel");
    ASSERT_NE(label, nullptr);
    ASSERT_EQ(label->text.rfind("等级", 0), 0u) << label->text;
    const SDL_Rect expected = laidOut({0, 1}, {334, -50}, {0, 1}, {160, 22});
    const std::string text = label->text;
    const Difference d = without([&] { label->text.clear(); }, [&] { label->text = text; }, expected);
    SCOPED_TRACE("expected " + show(expected) + ", changed " + show(d.bounds));
    EXPECT_GT(d.inside, 40); // a few glyphs' worth of ink
    // The label may overhang its box by its drop shadow and the font's line gap.
    EXPECT_TRUE(within(d.bounds, grown(expected, 6)));
}

struct StickPlace {
    const char* path;
    glm::vec2 anchor, offset, size;
};

TEST_P(SandboxPicture, SticksSitWhereThumbsReach) {
    const StickPlace places[] = {{"/UI/LeftStick", {0, 0}, {180, 170}, {260, 260}},
                                 {"/UI/RightStick", {1, 0}, {-180, 170}, {260, 260}},
                                 {"/UI/SkillStick", {1, 0}, {-180, 430}, {170, 170}}};
    for (const StickPlace& p : places) {
        SCOPED_TRACE(p.path);
        TouchStick* stick = find<TouchStick>(p.path);
        ASSERT_NE(stick, nullptr);
        const SDL_Rect expected = laidOut(p.anchor, p.offset, {0.5f, 0.5f}, p.size);
        GameObject& o = stick->gameObject();
        const Difference d = without([&] { o.SetActive(false); }, [&] { o.SetActive(true); }, expected);
        SCOPED_TRACE("expected " + show(expected) + ", changed " + show(d.bounds));
        EXPECT_GT(d.inside, expected.w * expected.h / 3);
        EXPECT_TRUE(within(d.bounds, grown(expected, 2)));
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, SandboxPicture,
                         ::testing::Values(ScreenCase{"hd", {1280, 720}}, ScreenCase{"phone", {1600, 720}},
                                           ScreenCase{"square", {800, 800}},
                                           ScreenCase{"portrait", {480, 720}}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(HeadlessScreenshot, WritesTheLastFrameAsPngBesideTheSummary) {
    useDummyDrivers();
    TempDir dir;
    const auto png = dir.path() / "shot.png";
    const auto out = dir.path() / "out.txt";
    const std::string command = std::string(HEXGUN_EXE) + " headless --seconds 0.5 --bot idle --scene " +
                                HEXGUN_SOURCE_DIR + "/scene/sandbox.json --screenshot " + png.string() +
                                " > " + out.string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream summary(out);
    const nlohmann::json line = nlohmann::json::parse(summary);
    EXPECT_EQ(line["mode"], "headless");
    EXPECT_EQ(line["screenshot"], png.string());
    const sdl::SdlLibraries libraries(0);
    sdl::SurfacePtr picture(IMG_Load(png.c_str()));
    ASSERT_TRUE(picture) << IMG_GetError();
    EXPECT_EQ(picture->w, 1280);
    EXPECT_EQ(picture->h, 720);
}

// A missing folder fails at open; a full disk (/dev/full) only when the bytes are written,
// which the PNG writer does not notice by itself.
TEST(HeadlessScreenshot, UnwritablePathIsAnErrorNamingIt) {
    useDummyDrivers();
    TempDir dir;
    for (const std::filesystem::path& png :
         {dir.path() / "no" / "such" / "folder" / "shot.png", std::filesystem::path("/dev/full")}) {
        SCOPED_TRACE(png.string());
        const auto err = dir.path() / "err.txt";
        const std::string command = std::string(HEXGUN_EXE) + " headless --seconds 0.1 --scene " +
                                    HEXGUN_SOURCE_DIR + "/scene/sandbox.json --screenshot " + png.string() +
                                    " > /dev/null 2> " + err.string();
        EXPECT_NE(std::system(command.c_str()), 0);
        std::ifstream in(err);
        const std::string message((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(message.find(png.string()), std::string::npos) << message;
    }
}

} // namespace
} // namespace hex::test
