// Steady play, drawn, touches no heap: 30 s of the bot playing (`--bot play`) on the sandbox and
// in the crowded arena (bench/support/EnemyArena.h: 300 enemies, 500 bullets, turrets), every
// frame drawn by the software renderer into a window-sized picture as a window run draws it.
// After the warm-up no drawn frame may allocate: neither the game's own allocations (operator
// new) nor any C-level one (SDL's and its libraries'). A failure says how often.
//
// The painter's warm-up is a whole first play of the same seed: a label seen for the first time
// (a card's text, a title popping up through its sizes) renders its glyphs once, which is what
// a painter does the first time, not per frame. The second play repeats the first exactly and
// is counted from its 20th second on.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "app/Bot.h"
#include "app/GameSetup.h"
#include "bench/support/EnemyArena.h"
#include "bench/support/MallocCounter.h"
#include "platform/alloc/AllocationCounter.h"
#include "platform/sdl/FramePainter.h"
#include "platform/sdl/ScreenFit.h"
#include "platform/sdl/SdlLibraries.h"
#include "tests/sdl/SdlTestSupport.h"

namespace hex::test {
namespace {

constexpr glm::ivec2 kScreen{1280, 720};
constexpr float kPlaySeconds = 30.0f;
constexpr float kWarmSeconds = 20.0f; // pools, buffers, text and Box2D's storage at full size
constexpr std::uint32_t kSeed = 3;

const std::filesystem::path kSceneDir = std::filesystem::path(HEXGUN_SOURCE_DIR) / "scene";

// A game to play: its scene and one frame of its rules.
struct Game {
    std::function<Scene&()> scene;
    std::function<void()> frame;
    float frameTime = 0.0f;
    std::shared_ptr<void> keep; // what the two above work on
};

Game sandbox() {
    SceneLoader loader(gameTypes());
    auto file = loader.loadScene(kSceneDir / "sandbox.json");
    auto scene = std::shared_ptr<Scene>(startScene(file, kSeed));
    constexpr float kFrame = 1.0f / 64.0f;
    return {[scene]() -> Scene& { return *scene; }, [scene, file] { runFrame(*scene, *file, kFrame); },
            kFrame, scene};
}

Game arena() {
    auto crowd = std::make_shared<bench::EnemyArena>(true, kSceneDir);
    return {[crowd]() -> Scene& { return crowd->scene(); }, [crowd] { crowd->frame(); },
            bench::EnemyArena::kFrame, crowd};
}

struct PlayCase {
    const char* name;
    Game (*make)();
};

class DrawnPlay : public ::testing::TestWithParam<PlayCase> {};

TEST_P(DrawnPlay, AllocatesNothingAfterWarmUp) {
    useDummyDrivers();
    const sdl::SdlLibraries libraries(0);
    const sdl::SurfacePtr picture(
        SDL_CreateRGBSurfaceWithFormat(0, kScreen.x, kScreen.y, 32, SDL_PIXELFORMAT_ARGB8888));
    const sdl::RendererPtr renderer(SDL_CreateSoftwareRenderer(picture.get()));
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    sdl::FramePainter painter(*renderer, sdl::locateAssets());
    sdl::FallbackCamera fallback;

    const glm::vec2 pixels(kScreen);
    long drawingNew = 0, drawingMalloc = 0;
    int counted = 0;
    for (int play = 0; play < 2; ++play) {
        Game game = GetParam().make();
        Bot bot(BotKind::Play, kSeed, game.frameTime);
        const int frames = static_cast<int>(kPlaySeconds / game.frameTime);
        const int warm = play == 0 ? frames : static_cast<int>(kWarmSeconds / game.frameTime);
        for (int i = 0; i < frames; ++i) {
            bot.drive(game.scene());
            game.frame();
            const long news = heapAllocations(), mallocs = bench::mallocCalls();
            Scene& scene = game.scene();
            sdl::fitToScreen(scene, pixels);
            fallback.follow(scene, pixels, scene.deltaTime());
            SDL_RenderClear(renderer.get());
            painter.draw(scene, sdl::viewOf(scene, fallback, pixels), sdl::OverlayState{});
            SDL_RenderPresent(renderer.get());
            if (i < warm) continue;
            drawingNew += heapAllocations() - news;
            drawingMalloc += bench::mallocCalls() - mallocs;
            ++counted;
        }
    }
    ASSERT_GT(counted, 0);
    EXPECT_EQ(drawingNew, 0) << "the drawing allocated " << static_cast<double>(drawingNew) / counted
                             << " times a frame";
    EXPECT_EQ(drawingMalloc, 0) << "SDL or its libraries allocated "
                                << static_cast<double>(drawingMalloc) / counted << " times a drawn frame";
}

INSTANTIATE_TEST_SUITE_P(Scenes, DrawnPlay,
                         ::testing::Values(PlayCase{"Sandbox", sandbox}, PlayCase{"Arena", arena}),
                         [](const auto& c) { return std::string(c.param.name); });

} // namespace
} // namespace hex::test
