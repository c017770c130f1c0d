// Bodies and colliders written in scene files: fields by name, and values the world would refuse
// caught while the file is read, with the file, object and field in the message.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/physics/PhysicsComponents.h"
#include "platform/serial/SceneError.h"
#include "platform/serial/SceneLoader.h"
#include "platform/serial/TypeRegistry.h"
#include "platform/tilemap/TilemapTypes.h"
#include "tests/physics/PhysicsScene.h"
#include "tests/support/TempDir.h"

namespace hex::test {
namespace {

using ::testing::HasSubstr;

// Holds the physics and tilemap types plus ContactLog, filled once by the lambda and then shared
// as const by the tests that load files.
const TypeRegistry& physicsTypes() {
    static const TypeRegistry r = [] {
        TypeRegistry t;
        registerPhysicsTypes(t);
        registerTilemapTypes(t);
        t.add(ContactLog::type());
        return t;
    }();
    return r;
}

// The order matters: the file's settings create the scene, and the physics system is added before
// the objects are instantiated, since a collider that wakes without it throws, as the last test
// here shows.
std::unique_ptr<Scene> loadScene(const std::filesystem::path& file) {
    SceneLoader loader(physicsTypes());
    auto sceneFile = loader.loadScene(file);
    auto scene = std::make_unique<Scene>(sceneFile->settings);
    scene->addSystem(std::make_unique<Physics2D>(scene->settings()));
    SceneLoader::instantiate(*scene, sceneFile);
    return scene;
}

TEST(PhysicsSceneFile, FieldsLoadByName) {
    TempDir dir;
    const auto file =
        dir.write("scene.json", R"({"settings": {"layers": ["Default", "Player"], "gravity": [0, -20]},
      "objects": [{"name": "Player", "layer": "Player", "position": [0, 3],
        "components": [
          {"type": "Rigidbody2D", "bodyType": "kinematic", "gravityScale": 0.5, "freezeRotation": true,
           "freezePositionX": true, "mass": 3, "linearDamping": 0.1, "velocity": [1, 2]},
          {"type": "BoxCollider2D", "size": [0.8, 1.6], "offset": [0, 0.1], "isTrigger": true, "friction": 0,
           "bounciness": 0.5},
          {"type": "CircleCollider2D", "radius": 0.25}]}]})");
    auto scene = loadScene(file);
    GameObject& player = *scene->findPath("/Player");
    const auto& body = *player.GetComponent<Rigidbody2D>();
    EXPECT_EQ(body.bodyType, BodyType2D::Kinematic);
    EXPECT_EQ(body.gravityScale, 0.5f);
    EXPECT_TRUE(body.freezeRotation);
    EXPECT_TRUE(body.freezePositionX);
    EXPECT_EQ(body.mass, 3.0f);
    EXPECT_EQ(body.velocity, glm::vec2(1, 2));
    const auto& box = *player.GetComponent<BoxCollider2D>();
    EXPECT_EQ(box.size, glm::vec2(0.8f, 1.6f));
    EXPECT_EQ(box.offset, glm::vec2(0.0f, 0.1f));
    EXPECT_TRUE(box.isTrigger);
    EXPECT_EQ(box.bounciness, 0.5f);
    EXPECT_EQ(player.GetComponent<CircleCollider2D>()->radius, 0.25f);
    // The body and its colliders sit on the same object, and the collider must have found that
    // body during loading.
    EXPECT_EQ(box.attachedRigidbody(), &body);

    // One step of 0.02 s at velocity (1, 2) lifts y from 3 to 3 + 2 * 0.02 = 3.04. The same step
    // would carry x to 0.02 if freezePositionX did not hold it.
    scene->frame(0.02f);
    EXPECT_NEAR(player.transform().position().y, 3.04f, 1e-5f) << "a kinematic body moves at its velocity";
    EXPECT_EQ(player.transform().position().x, 0.0f) << "frozen in x";
}

TEST(PhysicsSceneFile, ValuesTheWorldWouldRefuseAreErrorsOfTheFile) {
    struct Case {
        const char* component;
        const char* fragment;
    };
    // Each component is valid JSON with a single bad value, so the error has to come from checking
    // the field and not from parsing.
    const Case cases[] = {
        {R"({"type": "BoxCollider2D", "size": [0, 1]})",
         "BoxCollider2D.size: expected a width and height above 0"},
        {R"({"type": "CircleCollider2D", "radius": -1})",
         "CircleCollider2D.radius: expected a number above 0"},
        {R"({"type": "BoxCollider2D", "friction": -0.1})",
         "BoxCollider2D.friction: expected a number of 0 or more"},
        {R"({"type": "Rigidbody2D", "mass": 0})", "Rigidbody2D.mass: expected a number above 0"},
        {R"({"type": "Rigidbody2D", "bodyType": "floaty"})", "expected one of dynamic|kinematic|static"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        TempDir dir;
        // The component is spliced into a file with no settings block; the tail closes the
        // component list, the object, the object list and the document in turn.
        const auto file =
            dir.write("scene.json", std::string(R"({"objects": [{"name": "Crate", "components": [)") +
                                        c.component + "]}]}");
        try {
            loadScene(file);
            // Reached only when loading did not throw. An exception of another type is not caught
            // here and fails the test through GoogleTest.
            ADD_FAILURE() << "loaded";
        } catch (const SceneError& e) {
            // Two separate checks, so the place (file and object path) and the cause are each
            // required in the message.
            EXPECT_THAT(e.what(), HasSubstr("scene.json: /Crate"));
            EXPECT_THAT(e.what(), HasSubstr(c.fragment));
        }
    }
}

// A plain Scene has no Physics2D system. Adding the collider must still succeed; it is awakening
// the object that throws.
TEST(PhysicsSceneFile, ComponentsNeedTheScenesPhysics) {
    Scene plain;
    GameObject& o = plain.createObject("o");
    o.AddComponent<BoxCollider2D>();
    EXPECT_THROW(plain.awaken(o), std::logic_error);
}

} // namespace
} // namespace hex::test
