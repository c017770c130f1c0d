// Objects placed in a Tiled map's object layers (tests/tilemap/fixtures/objects.tmx, exported by
// Tiled): a walker from a template with a field override and a reference to a marker, a pickup
// as a tile object, a zone rectangle sizing its box collider, a turned rectangle, a spawn group
// of points, the map's properties, the layer filter, and each refusal with its message.
#include "platform/tilemap/TiledObjects.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Scene.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavTypes.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/serial/ObjectPath.h"
#include "platform/serial/SceneError.h"
#include "platform/serial/SceneLoader.h"
#include "platform/serial/TypeRegistry.h"
#include "platform/tilemap/TilemapTypes.h"
#include "tests/support/TempDir.h"

namespace hex::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kFixtures = fs::path(HEXGUN_SOURCE_DIR) / "tests" / "tilemap" / "fixtures";

// Built once, on first use, and shared by the tests as a constant. It has to know each component
// type that the scene or a template names: TiledObjects itself, the colliders and NavAgent. A new
// component in a fixture needs its registration added here.
const TypeRegistry& objectTypes() {
    static const TypeRegistry r = [] {
        TypeRegistry t;
        registerPhysicsTypes(t);
        registerTilemapTypes(t);
        registerNavTypes(t);
        return t;
    }();
    return r;
}

// Wraps a map in a scene with one object, Level, whose TiledObjects component names that map, and
// runs it through the same steps as a scene file: load, add the systems, instantiate.
class TiledObjectsScene : public testing::Test {
protected:
    // The level object stands at (10, 20): placed objects sit in its space.
    std::unique_ptr<Scene> load(const fs::path& map, const std::string& extra = "") {
        // The extra text is pasted in right after the map's value, so it must be empty or start
        // with a comma, as in , "layers": ["Zones"]. The path goes through json's dump, which
        // quotes and escapes it.
        const json level = json::parse(R"({"name": "Level", "position": [10, 20],
            "components": [ { "type": "TiledObjects", "map": )" +
                                       json(map.string()).dump() + extra + "} ] }");
        const auto file = dir.write("scene.json", json{{"objects", {level}}}.dump());
        SceneLoader loader(objectTypes());
        auto sceneFile = loader.loadScene(file);
        auto scene = std::make_unique<Scene>(sceneFile->settings);
        // Added before the objects are made, since some of them bring colliders.
        scene->addSystem(std::make_unique<Physics2D>(scene->settings()));
        SceneLoader::instantiate(*scene, sceneFile);
        return scene;
    }
    // Throws instead of returning null, so that tests can chain calls on the result; gtest then
    // reports the path that was not found. The object still belongs to the scene, so the reference
    // must not outlive it.
    GameObject& at(Scene& scene, const std::string& path) {
        GameObject* level = scene.find("Level");
        GameObject* found = level ? resolveObjectPath(*level, path) : nullptr;
        if (!found) throw std::runtime_error("no object " + path);
        return *found;
    }

    // Holds scene.json, and for the refusal tests the edited map with its templates and tileset
    // too.
    TempDir dir;
};

// Compares x and y only and ignores z. The tolerance leaves room for rounding when pixels are
// turned into cells.
void expectNear(glm::vec3 actual, glm::vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
}

// The turn within the map's plane, in degrees and counter-clockwise as positive. eulerAngles
// returns radians.
float zDegrees(const glm::quat& q) {
    return glm::degrees(glm::eulerAngles(q).z);
}

TEST_F(TiledObjectsScene, PlacesEachObjectLayerAsAnObjectAndEachTiledObjectInIt) {
    auto scene = load(kFixtures / "objects.tmj");
    GameObject& level = at(*scene, "/Level");
    std::vector<std::string> layers;
    for (const Transform* child : level.transform().children())
        layers.push_back(child->gameObject().name());
    // The children follow the order of the map's layers. Wave1 lies inside a group in Tiled but is
    // a direct child of Level: the group becomes no object of its own.
    EXPECT_EQ(layers, (std::vector<std::string>{"Enemies", "Pickups", "Zones", "Wave1", "Marks"}));

    // A point: Tiled pixel (40, 72) on a 6-cell-high map of 16-pixel cells.
    GameObject& walker = at(*scene, "/Level/Enemies/Walker");
    // Pixels are divided by 16 and y is turned over: x is 40 / 16 = 2.5 and y is 6 - 72 / 16 =
    // 1.5.
    expectNear(walker.transform().localPosition(), {2.5f, 1.5f});
    // In the world the level's own position (10, 20) comes on top.
    expectNear(walker.transform().position(), {12.5f, 21.5f});
    auto* agent = walker.GetComponent<NavAgent>();
    ASSERT_NE(agent, nullptr) << "made from its template";
    EXPECT_FLOAT_EQ(agent->speed, 3.5f) << "NavAgent.speed overrides the template's 2";
    // Goal is in the last layer, Marks, while the walker is in the first, so a reference can only
    // be filled in once the objects of the later layers are known.
    EXPECT_EQ(agent->destination.get(), &at(*scene, "/Level/Marks/Goal"))
        << "an object property is a reference";

    // A tile object anchors at its bottom-left corner, (64, 80) in pixels.
    GameObject& coin = at(*scene, "/Level/Pickups/Coin");
    // The object stands on the anchor itself, not on the tile's centre: 64 / 16 = 4 and 6 - 80 /
    // 16 = 1.
    expectNear(coin.transform().localPosition(), {4.0f, 1.0f});
    EXPECT_NE(coin.GetComponent<CircleCollider2D>(), nullptr);

    // A rectangle at (128, 32), 32 x 48 pixels: its centre, and its size in cells for its box.
    GameObject& exit = at(*scene, "/Level/Zones/Exit");
    // The centre in pixels is (128 + 16, 32 + 24) = (144, 56), which gives 9 and 6 - 3.5 = 2.5.
    expectNear(exit.transform().localPosition(), {9.0f, 2.5f});
    auto* box = exit.GetComponent<BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    // The box takes its size from the rectangle: 32 / 16 = 2 by 48 / 16 = 3 cells.
    EXPECT_EQ(box->size, glm::vec2(2.0f, 3.0f));
    EXPECT_TRUE(box->isTrigger) << "the template's own fields stay";

    // Turned 90 degrees clockwise about its top-left corner (16, 16): centre (8, 32) in pixels.
    GameObject& tilted = at(*scene, "/Level/Zones/Tilted");
    // Unturned, the centre of this 32 x 16 rectangle lies (16, 8) from its corner. The turn makes
    // that (-8, 16), so it ends at (8, 32), which is 0.5 and 6 - 2 = 4 in cells.
    expectNear(tilted.transform().localPosition(), {0.5f, 4.0f});
    // Tiled counts angles clockwise, while the scene has y up and counts the other way, hence the
    // minus.
    EXPECT_NEAR(zDegrees(tilted.transform().localRotation()), -90.0f, 1e-3f);

    // A spawn group: the points of one layer, named by their ids, moved by the offset (16, 16) of
    // the group holding the layer, as Tiled draws them.
    GameObject& wave = at(*scene, "/Level/Wave1");
    ASSERT_EQ(wave.transform().children().size(), 2u);
    // With the offset the point is at pixel (16, 48): 16 / 16 = 1 and 6 - 48 / 16 = 3. Without it
    // the result would be (0, 4).
    expectNear(at(*scene, "/Level/Wave1/7").transform().localPosition(), {1.0f, 3.0f});
    expectNear(at(*scene, "/Level/Wave1/8").transform().localPosition(), {9.0f, 3.0f});
}

// Spot checks only: one placed rectangle and one reference between layers, both with the values
// the JSON map gives.
TEST_F(TiledObjectsScene, TheXmlMapPlacesTheSameObjects) {
    auto scene = load(kFixtures / "objects.tmx");
    expectNear(at(*scene, "/Level/Zones/Exit").transform().localPosition(), {9.0f, 2.5f});
    EXPECT_EQ(at(*scene, "/Level/Enemies/Walker").GetComponent<NavAgent>()->destination.get(),
              &at(*scene, "/Level/Marks/Goal"));
}

// An infinite map's grid starts at the box around its tiles, Tiled cell (-3, 5) at the bottom
// left: Tiled's pixel origin lies 3 cells right of that corner and 6 up, and so does an object there.
TEST_F(TiledObjectsScene, AnInfiniteMapPlacesObjectsInTheSpaceOfItsGrid) {
    auto scene = load(kFixtures / "infinite.tmj");
    // This is the same corner, (-3, 6), that the loader reports as tiledCorner: x is 0 + 3 and y
    // is 6 - 0.
    expectNear(at(*scene, "/Level/Marks/Origin").transform().localPosition(), {3.0f, 6.0f});
}

TEST_F(TiledObjectsScene, MapPropertiesAreReadByName) {
    auto scene = load(kFixtures / "objects.tmj");
    const auto* objects = at(*scene, "/Level").GetComponent<TiledObjects>();
    ASSERT_TRUE(objects->backgroundColor());
    // The colour's bytes are scaled from 0..255 to 0..1, so 0x33 becomes 51 / 255 = 0.2.
    EXPECT_NEAR(objects->backgroundColor()->r, 0x33 / 255.0f, 1e-6f);
    EXPECT_NEAR(objects->backgroundColor()->g, 0x66 / 255.0f, 1e-6f);
    EXPECT_NEAR(objects->backgroundColor()->b, 0x99 / 255.0f, 1e-6f);
    EXPECT_EQ(objects->backgroundColor()->a, 1.0f);
    ASSERT_NE(objects->property("title"), nullptr);
    EXPECT_EQ(*objects->property("title"), "The first cave");
    ASSERT_NE(objects->property("music"), nullptr);
    EXPECT_EQ(fs::path(objects->property("music")->get<std::string>()),
              (kFixtures / "music/level1.ogg").lexically_normal())
        << "a file property, relative to the map";
    // A name the map lacks gives null and no error, so a caller has to check before it reads the
    // value.
    EXPECT_EQ(objects->property("nothing"), nullptr);
}

TEST_F(TiledObjectsScene, OnlyTheLayersNamedArePlaced) {
    // Wave1 is picked by its own name, without naming the group around it.
    auto scene = load(kFixtures / "objects.tmj", R"(, "layers": ["Zones", "Wave1"])");
    const auto& children = at(*scene, "/Level").transform().children();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0]->gameObject().name(), "Zones");
    EXPECT_EQ(children[1]->gameObject().name(), "Wave1");
}

TEST_F(TiledObjectsScene, ARestartBuildsThePlacedObjectsAgain) {
    auto scene = load(kFixtures / "objects.tmj");
    // Moves the zone away first, so that the last check can pass only if the restart really built
    // the object again.
    at(*scene, "/Level/Zones/Exit").transform().setLocalPosition({0.0f, 0.0f, 0.0f});
    scene->loadScene0();
    scene->frame(1.0f / 64.0f);
    // The object is looked up anew, since a rebuilt scene holds new objects and a reference kept
    // from before the restart could not be relied on.
    expectNear(at(*scene, "/Level/Zones/Exit").transform().localPosition(), {9.0f, 2.5f});
}

// Each case edits the exported map (copied with its templates and tileset) and names the message.
struct Refusal {
    // Also becomes the gtest name of the case, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    std::function<void(json&)> edit;
    // Only a part of the message, which lets a case leave out what depends on the temporary
    // folder.
    std::string message;
    // Raw JSON handed to load() as its extra text, leading comma included. Empty means that all
    // object layers are read.
    std::string layers = "";
};

// gtest finds this by argument lookup, so it has to stay in the namespace of Refusal. Without it a
// failing case would be described by the raw bytes of the struct.
void PrintTo(const Refusal& r, std::ostream* os) {
    *os << r.name;
}

// Returns a reference into the map, so that a case edits it in place. The search goes by the
// current name: once a case has renamed a property, the old name throws.
json& walkerProperty(json& map, const std::string& name) {
    for (json& p : map["layers"][1]["objects"][0]["properties"])
        if (p["name"] == name) return p;
    throw std::runtime_error("no property " + name);
}

// Takes the scene helpers from one base and the parameter from the other.
class TiledObjectsRefusal : public TiledObjectsScene, public testing::WithParamInterface<Refusal> {};

TEST_P(TiledObjectsRefusal, NamesTheMapTheObjectAndTheProperty) {
    // The edited map refers to its templates and tileset by relative paths, so these have to lie
    // beside it in the temporary folder.
    fs::copy(kFixtures / "templates", dir.path() / "templates");
    fs::copy(kFixtures / "tiles.tsx", dir.path() / "tiles.tsx");
    json map = json::parse(std::ifstream(kFixtures / "objects.tmj"));
    // The edit works on the parsed copy; the fixture on disk stays as Tiled wrote it.
    GetParam().edit(map);
    // The unnamed stream closes at the end of this statement, so the map is complete before load()
    // reads it.
    std::ofstream(dir.path() / "objects.tmj") << map.dump(1);
    try {
        load(dir.path() / "objects.tmj", GetParam().layers);
        ADD_FAILURE() << "loaded without an error";
    } catch (const SceneError& e) {
        // Three things must be in one message: the reason within the map, the scene file with the
        // object that names the map, and the component that read it. Whoever sees the error can
        // follow it from the scene down to the property.
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("scene.json: /Level: "), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("TiledObjects"), std::string::npos) << e.what();
    }
}

// The edits reach into the exported map by index: layers[1] is Enemies, layers[2] Pickups and
// layers[3] Zones. Object numbers in the messages are Tiled's ids, not positions. The two cases
// with an empty edit fail through the layer filter alone: with only Enemies read, the walker still
// refers to object 5, the Goal in Marks.
const Refusal kRefusals[] = {
    {"UnknownComponent", [](json& m) { walkerProperty(m, "NavAgent.speed")["name"] = "Navagent.speed"; },
     "objects.tmj: object 1 \"Walker\": property \"Navagent.speed\": unknown component \"Navagent\""},
    {"ComponentTheTemplateLacks",
     [](json& m) { walkerProperty(m, "NavAgent.speed")["name"] = "CircleCollider2D.radius"; },
     "object 1 \"Walker\": property \"CircleCollider2D.radius\": template \""},
    {"UnknownField", [](json& m) { walkerProperty(m, "NavAgent.speed")["name"] = "NavAgent.sped"; },
     "objects.tmj: object 1 \"Walker\": property \"NavAgent.sped\": unknown field \"sped\" of NavAgent"},
    {"WrongValueType",
     [](json& m) {
         // Type and value are changed together, so that the property is a proper string in Tiled's
         // terms and only the field's own type speaks against it.
         walkerProperty(m, "NavAgent.speed")["type"] = "string";
         walkerProperty(m, "NavAgent.speed")["value"] = "fast";
     },
     "objects.tmj: object 1 \"Walker\": property \"NavAgent.speed\": NavAgent.speed: expected a number"},
    {"MissingTemplate", [](json& m) { walkerProperty(m, "template")["value"] = "templates/gone.json"; },
     "objects.tmj: object 1 \"Walker\": property \"template\": "},
    {"PropertyThatIsNoField", [](json& m) { walkerProperty(m, "NavAgent.speed")["name"] = "speed"; },
     "objects.tmj: object 1 \"Walker\": property \"speed\": expected \"template\" or a \"Component.field\" "
     "property"},
    {"ReferenceToNoObject", [](json& m) { walkerProperty(m, "NavAgent.destination")["value"] = 99; },
     "object 1 \"Walker\": property \"NavAgent.destination\": object 99 is not in the object layers read"},
    {"ReferenceToALayerLeftOut", [](json&) {},
     "property \"NavAgent.destination\": object 5 is not in the object layers read",
     R"(, "layers": ["Enemies"])"},
    {"OverrideWithoutTemplate",
     [](json& m) {
         // Replaces the object's whole property list, which leaves an override and no "template"
         // property for it to apply to.
         m["layers"][3]["objects"][1]["properties"] = {
             {{"name", "BoxCollider2D.isTrigger"}, {"type", "bool"}, {"value", true}}};
     },
     "objects.tmj: object 6 \"Tilted\": property \"BoxCollider2D.isTrigger\": the object has no template"},
    {"TiledTemplate", [](json& m) { m["layers"][2]["objects"][0]["template"] = "coin.tx"; },
     "objects.tmj: object 2 \"Coin\": made from the Tiled template \"coin.tx\"; export the map with detached "
     "templates"},
    {"UnknownLayer", [](json&) {},
     "objects.tmj: no object layer named \"Enemy\" (object layers: \"Enemies\", \"Pickups\"",
     R"(, "layers": ["Enemy"])"},
    {"SlashInAName", [](json& m) { m["layers"][2]["objects"][0]["name"] = "Coin/1"; },
     "objects.tmj: object 2 \"Coin/1\": an object's name must hold no '/'"},
    {"BadColour", [](json& m) { m["backgroundcolor"] = "blue"; },
     "objects.tmj: backgroundcolor: colour \"blue\" is not #RRGGBB"},
};

INSTANTIATE_TEST_SUITE_P(Objects, TiledObjectsRefusal, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<Refusal>& test) {
                             // The case's name shows up in the test's name, so a single refusal
                             // can be run with a gtest filter.
                             return std::string(test.param.name);
                         });

} // namespace
} // namespace hex::test
