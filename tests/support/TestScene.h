#pragma once
// A small scene for engine tests, built in code: objects with Probe behaviours, the log cleared.
#include <memory>
#include <string>

#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "tests/support/Probe.h"

namespace hex::test {

struct TestScene {
    explicit TestScene(float step = 0.02f) : scene(settings(step)) {
        input = &scene.addSystem(std::make_unique<Input>());
        Probe::log().clear();
    }

    static SceneSettings settings(float step) {
        SceneSettings s;
        s.physicsStep = step;
        s.tags = {"Untagged", "Enemy"};
        return s;
    }

    // An object carrying one Probe labelled `label`, brought to life at once.
    Probe& probe(const std::string& label, Transform* parent = nullptr, bool active = true) {
        GameObject& object = scene.createObject(label, parent);
        object.SetActive(active);
        auto* p = object.AddComponent<Probe>();
        p->label = label;
        scene.awaken(object);
        return *p;
    }

    std::vector<std::string> takeLog() { return std::exchange(Probe::log(), {}); }

    Scene scene;
    Input* input = nullptr;
};

} // namespace hex::test
