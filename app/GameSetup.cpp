/*
 * Builds a running scene from a loaded file and steps it. gameTypes is the table of component
 * types a loader is given; startScene puts the systems into a new Scene and then fills it with the
 * file's objects; runFrame plays one frame and adds the file's name to errors about the scene.
 */
#include "app/GameSetup.h"

#include <stdexcept>

#include "platform/serial/SceneError.h"

#include "app/AnimationSetup.h"
#include "bosses/BossTypes.h"
#include "effects/EffectTypes.h"
#include "enemies/EnemyTypes.h"
#include "foundation/FoundationTypes.h"
#include "platform/input/Input.h"
#include "platform/media/Audio.h"
#include "platform/media/FrameHold.h"
#include "platform/media/MediaTypes.h"
#include "platform/nav/NavTypes.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/tilemap/TilemapTypes.h"
#include "platform/ui/UiTypes.h"
#include "player/PlayerTypes.h"
#include "progression/ProgressionTypes.h"
#include "projectiles/ProjectileTypes.h"
#include "runflow/RunflowTypes.h"
#include "terrain/TerrainTypes.h"

namespace hex {

const TypeRegistry& gameTypes() {
    // Built on the first call and shared by later ones; a new component family needs its register
    // call here before a scene file can name its types.
    static const TypeRegistry registry = [] {
        TypeRegistry r;
        registerPhysicsTypes(r);
        registerTilemapTypes(r);
        registerNavTypes(r);
        registerUiTypes(r);
        registerMediaTypes(r);
        registerFoundationTypes(r);
        registerProgressionTypes(r);
        registerPlayerTypes(r);
        registerEnemyTypes(r);
        registerProjectileTypes(r);
        registerBossTypes(r);
        registerEffectTypes(r);
        registerRunflowTypes(r);
        registerTerrainTypes(r);
        return r;
    }();
    return registry;
}

std::unique_ptr<Scene> startScene(std::shared_ptr<const SceneFile> file, std::uint32_t seed) {
    return startScene(std::move(file), seed, std::make_unique<NullAudio>());
}

std::unique_ptr<Scene> startScene(std::shared_ptr<const SceneFile> file, std::uint32_t seed,
                                  std::unique_ptr<Audio> audio) {
    auto scene = std::make_unique<Scene>(file->settings, seed);
    scene->addSystem(std::make_unique<Input>());
    scene->addSystem(std::make_unique<Physics2D>(scene->settings()));
    scene->addSystem(std::make_unique<Navigation>());
    scene->addSystem<Audio>(std::move(audio));
    scene->addSystem(std::make_unique<FrameHold>());
    addAnimationLibrary(*scene);
    // Comes last: the objects are made in a scene whose systems are already there, and file is
    // moved from here after file->settings was read above.
    SceneLoader::instantiate(*scene, std::move(file));
    return scene;
}

void runFrame(Scene& scene, const SceneFile& file, float frameTime) {
    try {
        scene.frame(frameTime);
    } catch (const std::logic_error& e) {
        // A throw from a handler skips the other handlers of the same try, so the file is named
        // once. Other exception types pass through unchanged.
        throw SceneError(file.file + ": " + e.what());
    } catch (const SceneError& e) {
        // A copy a pool makes during play checks its fields as it wakes, naming only the object.
        throw SceneError(file.file + ": " + e.what());
    }
}

} // namespace hex
