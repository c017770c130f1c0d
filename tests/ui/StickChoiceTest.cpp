// Behaviours name the stick they read (PlayerCtrl's leftCtrl, rightCtrl, skillCtrl; Gun's
// rightCtrl) by the stick's name or by a path to its TouchStick, as designers' scene files write
// it, even when the TouchStick comes later in the file than the field that names it.
#include "platform/ui/StickChoice.h"

#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/serial/Describe.h"
#include "platform/serial/SceneError.h"
#include "platform/serial/SceneLoader.h"
#include "platform/serial/TypeRegistry.h"
#include "platform/ui/UiTypes.h"

namespace hex::test {
namespace {

// Gives a scene one component with a StickChoice field and checks which stick the field yields,
// how it dumps and which values it refuses. load splices raw JSON for the field into the scene
// text, where the reader comes before the TouchStick it may point to, so a path can only be
// settled once later objects exist. choice returns a reference into the loaded scene, which must
// therefore be kept alive while the reference is used.
struct StickReader : Component {
    static const ComponentType& type() {
        // Static because type() returns a reference into it.
        static const DescribedType d =
            Describe<StickReader>("StickReader").field("ctrl", &StickReader::ctrl).done();
        return d.type;
    }
    // The tests load "left" and a path to a skill stick first, so a field that was never read
    // would show up as Right.
    StickChoice ctrl = Stick::Right;
};

std::unique_ptr<Scene> load(const std::string& ctrl) {
    static const TypeRegistry types = [] {
        TypeRegistry t;
        registerUiTypes(t);
        t.add(StickReader::type());
        return t;
    }();
    SceneLoader loader(types);
    auto file = loader.loadSceneValue(nlohmann::json::parse(R"({"objects": [
        { "name": "Player", "components": [ { "type": "StickReader", "ctrl": )" +
                                                            ctrl + R"( } ] },
        { "name": "UI", "components": [ { "type": "Canvas" } ], "children": [
            { "name": "LeftStick", "components": [ { "type": "TouchStick", "stick": "skill" } ] },
            { "name": "Label" } ] } ]})"),
                                      "test.json", ".");
    auto scene = std::make_unique<Scene>(file->settings);
    SceneLoader::instantiate(*scene, file);
    return scene;
}

StickChoice& choice(Scene& scene) {
    return scene.findPath("/Player")->GetComponent<StickReader>()->ctrl;
}

TEST(StickChoice, ANameNamesTheStick) {
    auto scene = load(R"("left")");
    EXPECT_EQ(choice(*scene).get(), Stick::Left);
    EXPECT_EQ(FieldCodec<StickChoice>::write(choice(*scene)), "left");
}

TEST(StickChoice, APathFollowsTheTouchStickSetLaterInTheFile) {
    auto scene = load(R"("/UI/LeftStick")");
    EXPECT_EQ(choice(*scene).get(), Stick::Skill)
        << "the TouchStick's own stick, set after the reader's field";
    EXPECT_EQ(FieldCodec<StickChoice>::write(choice(*scene)), "/UI/LeftStick");
    // Changing the TouchStick after loading must show through the choice, which proves that it
    // looks the stick up at each read and keeps no copy from load time.
    scene->findPath("/UI/LeftStick")->GetComponent<TouchStick>()->stick = Stick::Right;
    EXPECT_EQ(static_cast<Stick>(choice(*scene)), Stick::Right);
}

TEST(StickChoice, RefusesWhatNamesNoStick) {
    // A path that leads nowhere useful is reported against the object alone, while a value of the
    // wrong kind also names its place, components[0]. Messages are matched as substrings, so the
    // last one can stop at "got".
    const std::pair<const char*, const char*> cases[] = {
        {R"("/UI/Label")", "test.json: /Player: StickReader.ctrl: \"/UI/Label\" has no TouchStick component"},
        {R"("/UI/Gone")", "test.json: /Player: StickReader.ctrl: unresolved reference \"/UI/Gone\""},
        {"3", "test.json: /Player: components[0]: StickReader.ctrl: expected left|right|skill or a path to a "
              "TouchStick object, got"},
    };
    for (const auto& [value, message] : cases) {
        SCOPED_TRACE(value);
        try {
            load(value);
            ADD_FAILURE() << "loaded";
        } catch (const SceneError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace hex::test
