// Steady play, drawn, touches no heap: 30 s of the bot playing (`--bot play`) on the sandbox and
// in the crowded arena (bench/support/EnemyArena.h: 300 enemies, 500 bullets, turrets), every
// frame run and drawn by the software renderer into a window-sized picture as a window run does.
// After the warm-up no frame may allocate, neither the game's own allocations (operator new) nor
// any C-level one (SDL's, its libraries', Box2D's): not its rules (pools, sequences, sounds,
// waves) and not its drawing, which is also held to nothing on its own. A failure says how often.
//
// The physics steps are held to nothing as well (Box2D's contacts and trees reuse their blocks,
// the world's lists keep their room). Frames in which a collider joined the world (an object
// activated, a pooled copy taken out for the first time) or a tile edit rebuilt outlines are
// counted apart, their steps left out, and held to nothing too: a pooled copy brings the room
// its colliders need when it is made, the world keeps boxes and circles in its records and a
// tile outline's edges in place, the outliner reuses its loops, and the pools start at what
// their scene's play reaches. What those frames took is printed either way.
//
// The painter's warm-up is a whole first play of the same seed: a label seen for the first time
// (a card's text, a title popping up through its sizes) renders its glyphs once, which is what
// a painter does the first time, not per frame. The second play repeats the first exactly and
// is counted from its 20th second on.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>

#include "app/Bot.h"
#include "app/GameSetup.h"
#include "bench/support/EnemyArena.h"
#include "bench/support/MallocCounter.h"
#include "platform/alloc/AllocationCounter.h"
#include "platform/core/SceneSystem.h"
#include "platform/physics/Physics2D.h"
#include "platform/sdl/FramePainter.h"
#include "platform/sdl/ScreenFit.h"
#include "platform/sdl/SdlLibraries.h"
#include "platform/tilemap/Tilemap.h"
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

// Changes whenever a collider joins the physics world or a tile map's grid is edited (which
// rebuilds its outlines in the world).
std::uint64_t worldChanges(Scene& scene) {
    std::uint64_t changes = Physics2D::of(scene).joins();
    for (const GameObject* object : scene.objects())
        if (const Tilemap* map = object->GetComponent<Tilemap>()) changes += map->grid().version();
    return changes;
}

// Allocations since a start, by the game's own operator new and by any C-level call.
struct Count {
    long news = 0, mallocs = 0;

    static Count now() { return {heapAllocations(), bench::mallocCalls()}; }
    Count operator-(const Count& o) const { return {news - o.news, mallocs - o.mallocs}; }
    Count& operator+=(const Count& o) {
        news += o.news;
        mallocs += o.mallocs;
        return *this;
    }
};

// Allocations of a stretch of frames.
struct Tally {
    Count count;
    int frames = 0;

    void add(const Count& c) {
        count += c;
        ++frames;
    }
    double perFrame(long n) const { return frames ? static_cast<double>(n) / frames : 0.0; }
};

// Watches the physics steps, from after the physics-step callbacks to the end of the last
// system's simulate (it is added last): what the world's step allocates.
class StepWatch : public SceneSystem {
public:
    Count inside;
    void stepBegins(Scene&) override { begun_ = Count::now(); }
    void simulate(Scene&, float) override { inside += Count::now() - begun_; }

private:
    Count begun_;
};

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
    Tally drawing;     // the drawing alone, every counted frame
    Tally steady;      // whole frames in which no collider joined the world and no tile changed
    Tally worldFrames; // whole frames in which one did, their physics steps left out
    Tally stepping;    // the physics steps, every counted frame
    for (int play = 0; play < 2; ++play) {
        Game game = GetParam().make();
        StepWatch& watch = game.scene().addSystem(std::make_unique<StepWatch>());
        Bot bot(BotKind::Play, kSeed, game.frameTime);
        const int frames = static_cast<int>(kPlaySeconds / game.frameTime);
        const int warm = play == 0 ? frames : static_cast<int>(kWarmSeconds / game.frameTime);
        for (int i = 0; i < frames; ++i) {
            bot.drive(game.scene()); // the player's hands, not the game
            const Count frameStart = Count::now(), stepStart = watch.inside;
            const std::uint64_t changes = worldChanges(game.scene());
            game.frame();
            const Count drawStart = Count::now();
            Scene& scene = game.scene();
            sdl::fitToScreen(scene, pixels);
            fallback.follow(scene, pixels, scene.deltaTime());
            SDL_RenderClear(renderer.get());
            painter.draw(scene, sdl::viewOf(scene, fallback, pixels), sdl::OverlayState{});
            SDL_RenderPresent(renderer.get());
            if (i < warm) continue;
            const Count steps = watch.inside - stepStart;
            drawing.add(Count::now() - drawStart);
            stepping.add(steps);
            (worldChanges(scene) == changes ? steady : worldFrames).add(Count::now() - frameStart - steps);
        }
    }
    ASSERT_GT(drawing.frames, 0);
    EXPECT_EQ(drawing.count.news, 0) << "the drawing allocated " << drawing.perFrame(drawing.count.news)
                                     << " times a frame";
    EXPECT_EQ(drawing.count.mallocs, 0) << "SDL or its libraries allocated "
                                        << drawing.perFrame(drawing.count.mallocs) << " times a drawn frame";
    EXPECT_EQ(steady.count.news, 0) << "the game allocated " << steady.perFrame(steady.count.news)
                                    << " times a frame in " << steady.frames
                                    << " frames without a physics join or tile edit";
    EXPECT_EQ(steady.count.mallocs, 0) << "frames without a physics join or tile edit called malloc "
                                       << steady.perFrame(steady.count.mallocs) << " times a frame";
    EXPECT_EQ(stepping.count.news, 0) << "the physics steps allocated " << stepping.count.news << " times";
    EXPECT_EQ(stepping.count.mallocs, 0)
        << "the physics steps called malloc " << stepping.count.mallocs << " times";
    std::cout << GetParam().name << ", " << drawing.frames << " counted frames: the " << worldFrames.frames
              << " frames with colliders joining the world or tiles edited allocated "
              << worldFrames.count.news << " times besides their steps (malloc " << worldFrames.count.mallocs
              << ")\n";
    EXPECT_EQ(worldFrames.count.news, 0)
        << "the " << worldFrames.frames
        << " frames with colliders joining the world or tiles edited allocated " << worldFrames.count.news
        << " times besides their steps";
    EXPECT_EQ(worldFrames.count.mallocs, 0)
        << "the " << worldFrames.frames
        << " frames with colliders joining the world or tiles edited called malloc "
        << worldFrames.count.mallocs << " times besides their steps";
    RecordProperty("physicsStepAllocations", static_cast<int>(stepping.count.news));
    RecordProperty("physicsStepMallocs", static_cast<int>(stepping.count.mallocs));
    RecordProperty("physicsWorldFrames", worldFrames.frames);
    RecordProperty("physicsWorldFrameAllocations", static_cast<int>(worldFrames.count.news));
}

INSTANTIATE_TEST_SUITE_P(Scenes, DrawnPlay,
                         ::testing::Values(PlayCase{"Sandbox", sandbox}, PlayCase{"Arena", arena}),
                         [](const auto& c) { return std::string(c.param.name); });

} // namespace
} // namespace hex::test
