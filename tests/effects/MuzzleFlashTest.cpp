// The muzzle flash: shown for its seconds after a shot, started again by a shot before it ends,
// hidden from the start; and in the sandbox, the witch's aimed shots and the turret's shells
// flash their muzzles. Frames of 1/64 s; the flash lasts four of them.
#include <filesystem>
#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "effects/MuzzleFlash.h"
#include "platform/input/Input.h"
#include "platform/serial/SceneError.h"
#include "platform/serial/SceneLoader.h"
#include "projectiles/Pao.h"
#include "tests/ui/SceneText.h"

namespace hex::test {
namespace {

// Fires a muzzle by calling Flash() on a scene built from text, steps frames of a fixed length and
// reads the active flag of the child picture to see whether the flash shows. The last test loads
// the real sandbox scene instead and lets the right stick and the turret's Fire() cause the
// flashes. A frame of 1/64 s is exact in binary floating point, so four of them add up to exactly
// 0.0625 s and the frame in which a flash ends does not depend on rounding.
constexpr float kFrame = 1.0f / 64.0f;

// The fields are spliced in after a trailing comma, so the text must hold at least one field or
// the JSON does not parse.
SceneFromText muzzle(const std::string& fields = R"("pic": "Flash", "seconds": 0.0625)") {
    return sceneFromText(R"([{"name": "Muzzle", "components": [{"type": "MuzzleFlash", )" + fields +
                         R"(}], "children": [{"name": "Flash"}]}])");
}

void frames(SceneFromText& s, int count) {
    for (int i = 0; i < count; ++i)
        s.scene->frame(kFrame);
}

TEST(MuzzleFlash, ShowsForItsSecondsAfterEachShot) {
    SceneFromText s = muzzle();
    GameObject& flash = s.object("/Muzzle/Flash");
    frames(s, 1);
    EXPECT_FALSE(flash.activeSelf()) << "hidden until a shot";
    s.component<MuzzleFlash>("/Muzzle").Flash();
    EXPECT_TRUE(flash.activeSelf()) << "at once, in the frame of the shot";
    frames(s, 3);
    EXPECT_TRUE(flash.activeSelf());
    frames(s, 1);
    EXPECT_FALSE(flash.activeSelf()) << "gone after 0.0625 s";
}

TEST(MuzzleFlash, AShotBeforeTheEndStartsItsTimeAgain) {
    SceneFromText s = muzzle();
    GameObject& flash = s.object("/Muzzle/Flash");
    s.component<MuzzleFlash>("/Muzzle").Flash();
    frames(s, 3);
    s.component<MuzzleFlash>("/Muzzle").Flash();
    // Six frames (0.09375 s) have now passed since the first shot, more than its 0.0625 s, but
    // only three since the second.
    frames(s, 3);
    EXPECT_TRUE(flash.activeSelf()) << "the first shot's end does not hide the second's flash";
    frames(s, 1);
    EXPECT_FALSE(flash.activeSelf());
}

TEST(MuzzleFlash, NeedsAPictureAndSeconds) {
    struct Case {
        const char* fields;
        const char* message;
    };
    // Each case breaks one thing only: the first gives valid seconds without a picture, the second
    // a picture with zero seconds.
    for (const Case& c : {Case{R"("seconds": 0.1)", "MuzzleFlash.pic"},
                          Case{R"("pic": "Flash", "seconds": 0)",
                               "MuzzleFlash.seconds: expected a number of seconds above 0"}}) {
        SCOPED_TRACE(c.fields);
        try {
            muzzle(c.fields);
            ADD_FAILURE() << "loaded";
        } catch (const std::exception& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.message));
        }
    }
}

// The sandbox's witch aims right and fires; its turret fires a shell.
TEST(MuzzleFlash, TheWitchsGunAndTheTurretFlashInTheSandbox) {
    SceneLoader loader(gameTypes());
    const auto file = loader.loadScene(std::filesystem::path(HEXGUN_SOURCE_DIR) / "scene" / "sandbox.json");
    std::unique_ptr<Scene> scene = startScene(file, 1);
    runFrame(*scene, *file, 0.02f);
    GameObject& gunFlash = *scene->findPath("/Player/GunPivot/GunPoint/Flash");
    GameObject& turretFlash = *scene->findPath("/Turret/Barrel/Muzzle/Flash");
    EXPECT_FALSE(gunFlash.activeSelf());
    EXPECT_FALSE(turretFlash.activeSelf());
    scene->system<Input>()->setStick(Stick::Right, {1.0f, 0.0f});
    runFrame(*scene, *file, 0.02f);
    EXPECT_TRUE(gunFlash.activeSelf()) << "an aimed shot";
    // The stick goes back to the centre so that no further aimed shot starts the gun's flash again
    // during the frames below.
    scene->system<Input>()->setStick(Stick::Right, {0.0f, 0.0f});
    // Fire() is called directly and the flash is read with no frame in between, so it has to
    // appear inside the call.
    scene->findPath("/Turret")->GetComponent<Pao>()->Fire();
    EXPECT_TRUE(turretFlash.activeSelf()) << "a shell";
    for (int i = 0; i < 10; ++i)
        runFrame(*scene, *file, 0.02f);
    EXPECT_FALSE(gunFlash.activeSelf());
    EXPECT_FALSE(turretFlash.activeSelf());
}

} // namespace
} // namespace hex::test
